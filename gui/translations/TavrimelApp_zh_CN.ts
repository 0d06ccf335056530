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
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>灯名不能为空</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>灯名长度必须少于100个字符</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>设置灯名成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>已开启</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>背景灯</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>主灯</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>添加灯成功</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>删除灯成功</translation>
    </message>
</context>
</TS>
