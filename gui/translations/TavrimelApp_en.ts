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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>About Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Music Flow</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Vavov Avid</translation>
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
        <translation>Scene</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Third-party</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>Your scenes could not be read. The damaged file was kept as %1.</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>About Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>Customer support:</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>Business enquiries:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Something went wrong</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Restarting the program may solve it.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>Export logs</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Export finished</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Show in folder</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>Zip files (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>What if no light is found?</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>Check that LAN control is switched on in the light’s settings.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>An added light is offline. How do I fix it?</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>Check that the light has power;</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>Check that the computer and the light are on the same network;</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>Check that the light’s network works.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Which lights does Tavrimel Hub work with?</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>Visit the </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation> website for the list of supported lights.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>More questions</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>Scan the QR code below for more answers.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>is not set up yet. Set it up first.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Set up</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>Start with the system</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>Tavrimel Hub starts by itself when you log on to the computer.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>Start a function after launch</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>Start quietly in the background</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>The program starts in the background without opening its window.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>Enable logging</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>The program writes log files.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>Switching the language to</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>needs a restart.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enabling </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Disabling </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>logging </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>This is the latest version</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>New version:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>Current version:</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>Up to date</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>Not checked: no update address set</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>New version:</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>Downloading the update...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Update now</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>Updating</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>The update failed. Please try again.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>Stop the update?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>The update&apos;s download address is not valid.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>Not enough free space in the download folder: %1 MB needed, %2 MB free.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>The download folder cannot be written to.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>Writing the update to the download folder failed.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>The download from the update server did not complete.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>The downloaded file does not match the announced update.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Vavov Avid</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Music Flow</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>No light has been bound with </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> yet</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Please configure the function first.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Configure</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Music Flow</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Vavov Avid</translation>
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
        <translation>Start with the system</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>Loading...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scene</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Third-party</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Common scenes</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>My Lights</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>Add Lights</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>You haven&apos;t added any light yet</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>Add Light</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>Power</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>Unselected</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>Unselected</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>Color Temperature</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>flowing</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>effect mode</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>Click to add the light</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>Not added</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>Scanning for nearby lights...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>Can&apos;t find my light?</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>No lights found yet</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Please enter the light&apos;s IP address:</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Discover</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>More lights than shown: %1 of %2 found lights are listed</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>More information</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>Delete light</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>Repair light</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>Light model: </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IP address: </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>Are you sure you want to delete this light?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Please enter the light&apos;s IP address:</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>Repair</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>Start of the strip</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>Main light</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>Back light</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>Base light</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>Lights</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>No more reminders</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>Main Lamp</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Auxiliary Lamp</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>The main lamp has the power button; the auxiliary lamp has none.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>Main Lamp</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Auxiliary Lamp</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>Not configured</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>Please set up the colour-picking area first</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Something went wrong</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Restarting the program may solve it.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>It is a symbolic link.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>It is not a folder.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>It is not a plain file.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>It belongs to another user (uid %1).</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>Other users have access to it (mode %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>The system refuses it: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>Please set the screen position and resolution in the operating system</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>Switch the screen</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>Not configured</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>Configured</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>Color picking partition diagram</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>After adding the device to the area, the device will change according to the color of the screen position you specified</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>Rate</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDeviceSelectCtrl</name>
    <message>
        <source>,</source>
        <translation>,</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>Already added to area </translation>
    </message>
    <message>
        <source>区域</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>Select and drag the segment to the left screen partition</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>Color picking area </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>Moderate</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>Rate:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>Add Device</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Music Flow</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Vavov Avid</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>Applying...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Succeeded</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>Remove from &quot;Home&quot;</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>Edit Scene</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>Add to &quot;Home&quot;</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>The &quot;Home&quot; allows adding up to 4 scenes at most</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>You haven&apos;t added any scene</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Add Scene</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>Edit Scene Icon</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>Turn on the ambilight</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>Turn off the ambilight</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>Turn on the ambilight and dim</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>Turn on the ambilight and stream</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>Turn on the main light</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>Turn off the main light</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>Turn on the main light and dim</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>Turn on the main light and stream</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Turn on the light</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Turn off the light</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>Turn on the lights and dim</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>Turn the light on and stream</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>execute action</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneEditDialog</name>
    <message>
        <source>情景编辑</source>
        <translation>Edit Scene</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>Please select device first</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>delete scene</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>Restore initial value</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>Add to &quot;Home&quot; favorites</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>Select device for execution</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>Number of devices selected</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>Scene Name cannot be empty</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>The scene name already exists</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     Select at least one device and set scene effects.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>Failed to save scene, please try again.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>Scene saved successfully</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>Scene created successfully</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>Scene created successfully, and added to &quot;Home&quot; favorites</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>Are you sure to delete the scene?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>delete</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>Failed to delete scene</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>Scene deleted successfully</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>Create from template</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>You haven&apos;t added any scene yet</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Add Scene</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Common scenes</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>All Scenes</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>Breathe</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>Blooming</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>Breathing</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>Blooming</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>Convergence</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>Rhythmic mode</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>Rhythmic color</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>Stop </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>No light has been bound with </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> yet</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Please configure the function first.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Music Flow</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>Sensitivity: </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>Soothing</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Modest</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>drastic</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>Third-party Platform</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>Start Running</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Set Up Now</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>All Games</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>Enter A Game Name</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf is a highly regarded gaming assistant tool, supporting many popular games such as lol, csgo, and dota2. Through Overwolf, players can link Tavrimel smart lights to the game for interactive lighting and gaming experiences. Players can also use the Tavrimel Hub plugin to configure their favorite lighting effects for various in-game events, enhancing their immersive gaming experience.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>How to link Overwolf?</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>How to link Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>Toggle Mode</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>Enter A Event Name</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>Partition introduction</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>The four partitions here correspond to the four points in Razer Synapse in order</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma is one of the best-known lighting ecosystems for gaming devices. It currently supports thousands of devices across over 50 hardware partners. You can use the Razer Synapse app to customize lighting for your device, making your lighting experience more immersive than ever. By enabling &quot;Razer Chroma&quot; in the Tavrimel Hub app, you can control the lighting of your Tavrimel device in the Razer Synapse app, or make your device snyc lighting with Razer Chroma devices.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>How to connect to Razer Chroma?</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. Download Tavrimel APP/Tavrimel Hub APP on your phone, add your device to Tavrimel APP/Tavrimel Hub APP, and trun on LAN control for the device on the setting page.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. Keep your PC and mobile phone on the same network.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Enable Chroma interaction at Tavrimel PC station, choose the devices you want to interact with.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Open Razer synapse, turn on &quot;Chroma connect&quot; and configure the lighting to start the game lighting.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>How to connect to Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Downlad Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>The device will be mapped into the four partitions and the Razer Chroma will work according to this setting</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>Area </translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>,</source>
        <translation>,</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>Already added to area </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>Select and drag the segment to the left Chroma partition</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>No sound output found</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>The lights cannot be reached now, the change is not saved</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>Your lights could not be read. The damaged file was kept as %1: add your lights again.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>The program could not note in %1 that it told you this, so it noted it in %2.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>Earlier damaged files were kept as %1.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>the connection to its light service</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>finding lights on the network</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>Some of your settings could not be read. The damaged file was kept as %1.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</translation>
    </message>
</context>
</TS>
