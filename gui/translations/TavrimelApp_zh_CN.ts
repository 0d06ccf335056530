<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>自动变色</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>开灯</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>关灯</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>情景</translation>
    </message>
</context>
</TS>
