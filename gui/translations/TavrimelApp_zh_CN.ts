<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>请依次检查</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>请检查设备电源是否正常连接</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>请检查电脑和设备是否连接在同一个网络中</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>请检查是否在Tavrimel App中开启了局域网模式</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>请检查设备固件版本是否为最新版本</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>标题</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>是否保存已修改内容？</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>取消</translation>
    </message>
</context>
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
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>配置文件(*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>导出文件</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>导出成功</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>导出失败</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>文件导入失败，请检查后重试</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>游戏不匹配，导入失败，请检查后重试</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>导入成功</translation>
    </message>
</context>
</TS>
