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
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>El nombre de la luz no puede estar vacío</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>El nombre de la luz debe tener menos de 100 caracteres</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>Nombre de la luz cambiado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>sin conexión</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Apagada</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>Encendida</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Luz de fondo</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Luz principal</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>Luz añadida</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>Luz eliminada</translation>
    </message>
</context>
</TS>
