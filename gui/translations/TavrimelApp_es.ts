<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Color automático</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Encender</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Apagar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
</context>
</TS>
