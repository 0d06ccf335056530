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
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>Le nom de la lampe ne peut pas être vide</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>Le nom de la lampe doit comporter moins de 100 caractères</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>Nom de la lampe modifié</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>hors ligne</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>Allumée</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Lumière de fond</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Lumière principale</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>Lampe ajoutée</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>Lampe supprimée</translation>
    </message>
</context>
</TS>
