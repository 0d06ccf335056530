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
</TS>
