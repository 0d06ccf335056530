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
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>조명 이름은 비워 둘 수 없습니다</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>조명 이름은 100자 미만이어야 합니다</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>조명 이름을 설정했습니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>오프라인</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>꺼짐</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>켜짐</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>백라이트</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>메인 조명</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>조명을 추가했습니다</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>조명을 삭제했습니다</translation>
    </message>
</context>
</TS>
