<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>자동 색상</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>끄기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>장면</translation>
    </message>
</context>
</TS>
