<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>自動變色</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>開燈</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>關燈</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>燈名不能為空</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>燈名長度必須少於100個字元</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>設定燈名成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>離線</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>已關閉</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>已開啟</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>背景燈</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>主燈</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>新增燈成功</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>刪除燈成功</translation>
    </message>
</context>
</TS>
