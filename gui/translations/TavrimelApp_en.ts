<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>Please check the following in turn</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>Check that the device is properly connected to power</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>Check that the device has joined the network through the Tavrimel app and that its network works</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>Check that the computer and the device are on the same network</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Check that LAN mode is turned on in the Tavrimel app</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>Check that the device runs the latest firmware</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>If the device still cannot be found, check whether antivirus software is running; if it is, close it, restart this program and try again</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>Save modifications?</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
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
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>Configuration file (*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>export file</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export successfully</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export failed</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Select The File</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>Failed to import the file, please check and try again</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>The file cannot be imported because the game does not match. Please check and try again</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Import succeeded</translation>
    </message>
</context>
</TS>
