<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>自動カラー</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>点灯</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>消灯</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>シーン</translation>
    </message>
</context>
</TS>
