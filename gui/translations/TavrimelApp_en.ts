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
        <translation>Music mode</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Screen sync</translation>
    </message>
    <message>
        <source>Chroma Title</source>
        <translation>Razer Chroma</translation>
    </message>
    <message>
        <source>Overwolf</source>
        <translation>Overwolf</translation>
    </message>
    <message>
        <source>Scene Title</source>
        <translation>Scene</translation>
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
        <translation>Start this function after launch</translation>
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
        <translation>Automatic startup</translation>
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
</context>
</TS>
