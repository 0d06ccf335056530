<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Couleur automatique</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Allumer</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Éteindre</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Scène</translation>
    </message>
</context>
</TS>
