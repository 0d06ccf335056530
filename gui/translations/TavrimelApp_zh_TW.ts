<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>請依次檢查</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>請檢查裝置電源是否正常連接</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>請檢查裝置是否已透過Tavrimel APP連入網路，裝置所在網路是否通暢</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>請檢查電腦和裝置是否連接在同一個網路中</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>請檢查是否在Tavrimel App中開啟了區域網路模式</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>請檢查裝置韌體版本是否為最新版本</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>如果仍無法搜尋到裝置，請檢查是否開啟了防毒軟體，如果開啟了防毒軟體，請在關閉防毒軟體後重新啟動本軟體再試</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>標題</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>是否儲存已修改的內容？</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>確定</translation>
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
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>設定檔(*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>匯出檔案</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>匯出成功</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>匯出失敗</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>檔案匯入失敗，請檢查後重試</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>遊戲不相符，匯入失敗，請檢查後重試</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>匯入成功</translation>
    </message>
</context>
</TS>
