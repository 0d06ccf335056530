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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>無法將燈具的變更儲存到 %1：磁碟已滿或無法寫入。磁碟恢復可寫入後會自動儲存；若在此之前程式結束，這些變更將遺失。</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>常見問題</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>軟體更新</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>關於Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音樂律動</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>螢幕同步</translation>
    </message>
    <message>
        <source>Chroma Title</source>
        <translation>Chroma</translation>
    </message>
    <message>
        <source>Overwolf</source>
        <translation>Overwolf</translation>
    </message>
    <message>
        <source>Scene Title</source>
        <translation>情景</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>情景</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>第三方</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>情景</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>無法讀取您的情境。已將損壞的檔案保留為 %1。</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>關於Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>官方網址：</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel 為居家與桌面打造智慧燈具。
透過 Tavrimel Hub，您可以在電腦上控制網路中的每一盞燈。</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>客戶支援：</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>商務合作：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>遇到了一些小問題</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>您可以嘗試重新啟動軟體解決。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>重新啟動軟體</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>結束軟體</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>匯出日誌</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>正在匯出...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>匯出成功</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>開啟目錄</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>另存新檔</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>壓縮檔(*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>掃描不到裝置時怎麼辦？</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>請檢查燈具的區域網路控制功能是否開啟。</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>已新增的裝置離線了，應該怎樣排除問題？</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>檢查裝置是否通電；</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>檢查電腦和裝置是否在同一網路下；</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>檢查裝置所在網路是否通暢。</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Tavrimel Hub支援與哪些裝置連動？</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>歡迎造訪</translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation>網站查看已支援的裝置清單。</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>更多問題</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>更多問題請掃描下方QR碼查看</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>功能未設定，請先完成功能設定。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>前往設定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>開機自動執行</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>啟用此功能後，將在電腦啟動時自動開啟Tavrimel Hub應用程式</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>軟體啟動後自動開啟以下功能</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>背景免打擾執行</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>開啟此選項後，軟體將在背景靜默啟動，不會彈出完整視窗</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>選擇語言</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>啟用日誌</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>啟用此功能後，軟體將輸出日誌檔案。</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>將語言切換至</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>需要重新啟動軟體。</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>重新啟動</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>啟用</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>日誌功能</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>發現新版本：</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>目前版本：</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>立即更新</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>已是最新</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>未檢查：未設定更新位址</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>發現新版本：</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>正在下載軟體更新...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>取消更新</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>立即更新</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>正在更新</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>軟體更新失敗，請重試。</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>是否停止新版本更新？</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>更新的下載位址無效。</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>更新宣告的大小為 %1 位元組，不在 1 位元組到 %2 MB 之間。</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>下載資料夾的可用空間不足：需要 %1 MB，可用 %2 MB。</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>無法寫入下載資料夾。</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>將更新寫入下載資料夾失敗。</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>從更新伺服器的下載未能完成。</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>下載的檔案與宣告的更新不符。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>螢幕同步</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音樂律動</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>尚未關聯</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>相關裝置</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>，請先完成功能設定。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>前往設定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音樂律動</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>螢幕同步</translation>
    </message>
    <message>
        <source>Chroma Title</source>
        <translation>Chroma</translation>
    </message>
    <message>
        <source>Overwolf</source>
        <translation>Overwolf</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppTrayMenu</name>
    <message>
        <source>Automatic startup</source>
        <translation>開機自動執行</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>正在載入...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>情境</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>第三方</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>首頁</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>常用情境</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>我的燈具</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>新增燈具</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>您尚未新增任何燈具</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>新增燈具</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>線上</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>新</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>開關</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>未選取</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>已選取</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>未選取</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>色溫</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>流光中</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>效果模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>點擊新增燈具</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>未新增</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>掃描附近裝置...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>沒有找到我的裝置？</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部新增</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>暫未發現可用裝置</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>請輸入裝置的IP位址：</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>找到的燈多於顯示的：已列出 %2 個中的 %1 個</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>更多資訊</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>刪除裝置</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>修復裝置</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>燈具型號：</translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IP位址：</translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>確定要刪除此裝置嗎？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>請輸入裝置的IP位址：</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>修復</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>清空</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>燈帶起始端</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>起始端</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>主光源</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>背光源</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>底光源</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>執行裝置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>不再提醒</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>主燈</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>副燈</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>帶按鍵的是主燈，不帶按鍵的是副燈。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>主燈</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>副燈</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>未配置</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>請先配置拾色區域</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>遇到了一些小問題</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>您可以嘗試重新啟動軟體解決。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>重新啟動軟體</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>設定檔 %1 已損壞，無法讀取。請重新安裝 Tavrimel Hub，或從備份還原該檔案，然後重新啟動。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub 無法使用 %1：它必須僅屬於您，其他使用者不得存取。

%2

請刪除或更正它，或將 XDG_RUNTIME_DIR 設為您自己的資料夾，然後重新啟動 Tavrimel Hub。</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>它是符號連結。</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>它不是資料夾。</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>它不是一般檔案。</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>它屬於另一位使用者（uid %1）。</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>其他使用者可以存取它（權限 %1）。</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>系統拒絕了它：%1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub 無法讀取其服務清單 %1，因此 %2 無法以服務方式執行。</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>目前由 Tavrimel Hub 自行執行它；Tavrimel Hub 結束時它也會結束。</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>先前啟動的副本仍在執行，將保持原樣；如果它結束，Tavrimel Hub 會自行執行它。</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>該檔案保持原樣。請修復它，或將其移到別處以便建立新的清單，然後重新啟動 Tavrimel Hub。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>螢幕位置及解析度請在作業系統中設定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>切換螢幕</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>未設定</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>已設定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>螢幕取色分區示意圖</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>將裝置加入區域後，裝置將依您指定的螢幕位置的顏色而變化</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>速率</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDeviceSelectCtrl</name>
    <message>
        <source>,</source>
        <translation>，</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>已將裝置新增至</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>區域</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>框選後拖曳分段至左側螢幕分區</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>取色區域</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>較慢</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>適中</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>較快</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>速率：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>請先新增裝置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音樂律動</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>螢幕同步</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>套用中...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>套用成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>從首頁移除</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>常用</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>編輯情景</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>新增至首頁</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>首頁至多允許新增4個情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>您還沒有新增任何情景</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>新增情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>編輯情景圖示</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>開氛圍燈</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>關氛圍燈</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>開氛圍燈並調光</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>開氛圍燈並流光</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>開主燈</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>關主燈</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>開主燈並調光</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>開主燈並流光</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>開燈</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>關燈</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>開燈並調光</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>開燈並流光</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>執行動作</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>：</source>
        <translation>：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneEditDialog</name>
    <message>
        <source>情景编辑</source>
        <translation>情景編輯</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>請先選擇裝置</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>範本</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>刪除情景</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>恢復初始值</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>新增至「首頁」常用情景中</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>選擇執行裝置</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>已選擇裝置數</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>情景名稱不能為空</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>情景名稱已存在</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     請至少選擇一個裝置，並設定情景效果。</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>情景儲存失敗，請重試。</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>情景儲存成功</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>情景建立成功</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>情景建立成功，並已新增至首頁</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>確定要刪除該情景嗎？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>情景刪除失敗</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>情景刪除成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>根據範本新建</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>您還沒有新增任何情景</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>新增情景</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>常用情景</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>全部情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>頻譜</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>呼吸</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>綻放</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>匯聚</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>頻譜模式</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>呼吸模式</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>綻放模式</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>匯聚模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>律動模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>律動顏色</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>尚未關聯</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>相關裝置</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>，請先完成功能設定。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音樂律動</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>靈敏度：</translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>舒緩</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>激烈</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>三方平台</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>Tavrimel Hub 與第三方遊戲平台合作，讓您的燈光與主流遊戲中的特定動作同步，打造史詩級的遊戲體驗，為您的遊戲房間帶來令人驚嘆的燈光氛圍。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>開始執行</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>立即設定</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>未連線</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>全部遊戲</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>已安裝</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>輸入遊戲名稱</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>已安裝</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf 是一款廣受好評的遊戲助手工具，支援 lol、csgo、dota2 等眾多熱門遊戲。透過 Overwolf，玩家可以將 Tavrimel 智慧燈與遊戲連動，獲得互動燈光與遊戲體驗；還可以使用 Tavrimel Hub 外掛為各種遊戲事件設定喜愛的燈光效果，讓遊戲更加身歷其境。</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>如何連結Overwolf？</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>如何連結Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>切換模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>預覽</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>匯入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>輸入事件名稱</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>分區介紹</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>此處的四個分區，按照順序分別對應Razer Synapse中的四個點</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma 是遊戲裝置中最知名的燈光生態之一，目前支援 50 多家硬體合作夥伴的數千款裝置。你可以使用 Razer Synapse 應用程式自訂裝置燈光，讓燈光體驗更加身歷其境。在 Tavrimel Hub 中啟用「Razer Chroma」後，即可在 Razer Synapse 中控制 Tavrimel 裝置的燈光，或讓裝置與 Razer Chroma 裝置同步燈效。</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>如何連結Razer Chroma？</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. 手機下載Tavrimel APP，將裝置新增至Tavrimel APP中，在Tavrimel APP裝置設定頁中開啟區域網路控制。</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. 將電腦和裝置連接在同一區域網路下。</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. 在Tavrimel Hub應用程式中啟用Chroma連動，選擇想要連動的燈光裝置。</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. 下載並啟動Razer synapse應用程式，開啟「幻彩互聯（CHROMA CONNECT）」開關，設定燈光即可開始遊戲燈效連動。</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>如何連結Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>下載 Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>裝置將對應到四個分區當中，Razer Chroma將會遵循此設定工作</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>區域</translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>區域</translation>
    </message>
    <message>
        <source>,</source>
        <translation>,</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>已將裝置新增至</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>框選後拖曳分段至左側Chroma分區</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>找不到聲音輸出</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>暫時無法連接燈具，變更未儲存</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>已將損壞的檔案保留為 %1。尚未在其位置儲存任何內容：無法寫入新檔案。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>無法讀取您的燈具。已將損壞的檔案保留為 %1：請重新新增您的燈具。</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>無法將已通知的記錄寫入 %1，因此已寫入 %2。</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>較早的損壞檔案已保存為 %1。</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>無法將已通知的記錄寫入 %1 或 %2，因此下次啟動時會再次通知您。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>連線燈光服務</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>在網路中尋找燈</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub 無法使用%3所需的 %1 連接埠 %2：此電腦的另一位使用者（uid %4）佔用了它。同一台電腦同一時間只能有一位使用者執行 Tavrimel Hub。連接埠空出後，Tavrimel Hub 會自動繼續。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub 無法使用%3所需的 %1 連接埠 %2：該連接埠正被另一個程式使用。連接埠空出後，Tavrimel Hub 會自動繼續。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>無法讀取您的部分設定。已將損壞的檔案保留為 %1。</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>無法從 %1 讀取您的部分設定。該檔案保持原樣，不會在其上儲存任何內容。</translation>
    </message>
</context>
</TS>
