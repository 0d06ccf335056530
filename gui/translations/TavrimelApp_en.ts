<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Automatic Color</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Turn on</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Turn off</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Scene</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>The light name cannot be empty</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>The length of light name must be less than 100</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>set light name succeed</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>off-line</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Back Light</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Main Light</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>add light succeed</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>remove light succeed</translation>
    </message>
</context>
</TS>
