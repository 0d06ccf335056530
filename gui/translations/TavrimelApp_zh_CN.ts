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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>无法将灯具的更改保存到 %1：磁盘已满或无法写入。磁盘恢复可写后会自动保存；若在此之前程序退出，这些更改将丢失。</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>常见问题</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>关于Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音乐律动</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>屏幕同步</translation>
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
        <translation>无法读取您的情景。已将损坏的文件保留为 %1。</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>关于Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>官方网址：</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel 为家居与桌面打造智能灯具。
通过 Tavrimel Hub，您可以在电脑上控制网络中的每一盏灯。</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>客户支持：</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>商务合作：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>遇到了一些小问题</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>您可以尝试重启软件解决。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>重启软件</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>退出软件</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>导出日志</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>正在导出...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>导出成功</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>压缩文件(*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>扫描不到设备时怎么办？</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>请检查灯具的局域网控制功能是否打开。</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>已添加的设备离线了，应该怎样排除问题？</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>检查设备是否上电；</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>检查电脑和设备是否在同一网络下；</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>检查设备所在网络是否通畅。</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Tavrimel Hub支持与哪些设备联动？</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>欢迎访问</translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation>网站查看已经支持的设备列表。</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>更多问题</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>更多问题请扫描下方二维码查看</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>功能未配置，请先完成功能配置。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>去配置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>开机自动运行</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>软件启动后自动开启以下功能</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>后台免打扰运行</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>开启此选项后，软件将在后台静默启动，不会弹出完整窗口</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>选择语言</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>启用日志</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>启用此功能后，软件将输出打印日志文件。</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>将语言切换至</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>需要重启软件。</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>日志功能</translation>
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
        <translation>发现新版本：</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>当前版本：</translation>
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
        <translation>未检查：未设置更新地址</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>发现新版本：</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>正在下载软件更新...</translation>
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
        <translation>软件更新失败，请重试。</translation>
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
        <translation>更新的下载地址无效。</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>更新声明的大小为 %1 字节，不在 1 字节到 %2 MB 之间。</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>下载文件夹的可用空间不足：需要 %1 MB，可用 %2 MB。</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>无法写入下载文件夹。</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>将更新写入下载文件夹失败。</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>从更新服务器的下载未能完成。</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>下载的文件与声明的更新不符。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>屏幕同步</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音乐律动</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>尚未关联</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>相关设备</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>，请先完成功能配置。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>去配置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音乐律动</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>屏幕同步</translation>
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
        <translation>开机自动运行</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>正在加载...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>情景</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>第三方</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>常用情景</translation>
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
        <translation>我的灯具</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>添加灯具</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>您还没有添加任何灯具</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>添加灯具</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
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
        <translation>开关</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>未选中</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>已选中</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>未选中</translation>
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
        <translation>色温</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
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
        <translation>点击添加灯具</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>未添加</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>扫描附近设备...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>没有找到我的设备？</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>全部添加</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>暂未发现可用设备</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>请输入设备的IP地址：</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>找到的灯多于显示的：已列出 %2 个中的 %1 个</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>更多信息</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>删除设备</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>修复设备</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>灯具型号：</translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>确定要删除该设备吗？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>请输入设备的IP地址：</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>修复</translation>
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
        <translation>灯带起始端</translation>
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
        <translation>执行设备</translation>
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
        <translation>主灯</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>副灯</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>带按键的是主灯，不带按键的是副灯。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>主灯</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>副灯</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>未配置</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>请先配置拾色区域</translation>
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
        <translation>遇到了一些小问题</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>您可以尝试重启软件解决。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>重启软件</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>设置文件 %1 已损坏，无法读取。请重新安装 Tavrimel Hub，或从备份恢复该文件，然后重新启动。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub 无法使用 %1：它必须仅属于您，其他用户不得访问。

%2

请删除或更正它，或将 XDG_RUNTIME_DIR 设为您自己的文件夹，然后重新启动 Tavrimel Hub。</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>它是一个符号链接。</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>它不是文件夹。</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>它不是普通文件。</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>它属于另一个用户（uid %1）。</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>其他用户可以访问它（权限 %1）。</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>系统拒绝了它：%1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub 无法读取其服务列表 %1，因此 %2 无法作为服务运行。</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>目前由 Tavrimel Hub 自行运行它；Tavrimel Hub 退出时它也会结束。</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>之前启动的副本仍在运行，将保持原样；如果它结束，Tavrimel Hub 会自行运行它。</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>该文件保持原样。请修复它，或将其移到别处以便创建新的列表，然后重新启动 Tavrimel Hub。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>屏幕位置及分辨率请在操作系统中设置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>切换屏幕</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>未配置</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>已配置</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>屏幕拾色分区示意图</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</translation>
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
        <translation>已经设备添加至</translation>
    </message>
    <message>
        <source>区域</source>
        <translation>区域</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>框选后拖拽分段至左侧屏幕分区</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>拾色区域</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>较慢</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>适中</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>较快</translation>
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
        <translation>开始</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>请先添加设备</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音乐律动</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>屏幕同步</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>应用中...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>应用成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>从首页移除</translation>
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
        <translation>编辑情景</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>添加至首页</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>首页至多允许添加4个情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>您还没有添加任何情景</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>添加情景</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>编辑情景图标</translation>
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
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>开氛围灯</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>关氛围灯</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>开氛围灯并调光</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>开氛围灯并流光</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>开主灯</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>关主灯</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>开主灯并调光</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>开主灯并流光</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>开灯</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>关灯</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>开灯并调光</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>开灯并流光</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>执行动作</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>编辑</translation>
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
        <translation>情景编辑</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>请先选择设备</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>模板</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>删除情景</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>恢复初始值</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>添加至“首页”常用情景中</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>选择执行设备</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>已选择设备数</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>情景名称不能为空</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>情景名称已存在</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     请至少选择一个设备，并设置情景效果。</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>情景保存失败,请重试。</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>情景保存成功</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>情景创建成功</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>情景创建成功，并已添加至首页</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>确定要删除该情景吗？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>情景删除失败</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>情景删除成功</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>根据模板新建</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>您还没有添加任何情景</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>添加情景</translation>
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
        <translation>频谱</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>呼吸</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>绽放</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>汇聚</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>频谱模式</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>呼吸模式</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>绽放模式</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>汇聚模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>律动模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>律动颜色</translation>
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
        <translation>尚未关联</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>相关设备</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>，请先完成功能配置。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音乐律动</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>灵敏度：</translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>舒缓</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>标准</translation>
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
        <translation>Tavrimel Hub 与第三方游戏平台合作，让您的灯光与主流游戏中的特定动作同步，打造史诗级的游戏体验，为您的游戏房间带来令人惊叹的灯光氛围。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>开始运行</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>立即设置</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>未连接</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>全部游戏</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>已安装</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>输入游戏名称</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>已安装</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf 是一款广受好评的游戏助手工具，支持 lol、csgo、dota2 等众多热门游戏。通过 Overwolf，玩家可以将 Tavrimel 智能灯与游戏联动，获得互动灯光与游戏体验；还可以使用 Tavrimel Hub 插件为各种游戏事件配置喜爱的灯光效果，让游戏更加身临其境。</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>如何链接Overwolf？</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>如何链接Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>切换模式</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>输入事件名称</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>分区介绍</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma 是游戏设备中最知名的灯光生态之一，目前支持 50 多家硬件合作伙伴的数千款设备。你可以使用 Razer Synapse 应用自定义设备灯光，让灯光体验更加身临其境。在 Tavrimel Hub 中启用“Razer Chroma”后，即可在 Razer Synapse 中控制 Tavrimel 设备的灯光，或让设备与 Razer Chroma 设备同步灯效。</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>如何链接Razer Chroma？</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. 将电脑和设备连接在同一局域网下。</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>如何链接Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>下载 Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>区域</translation>
    </message>
    <message>
        <source>,</source>
        <translation>,</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>已经设备添加至</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>框选后拖拽分段至左侧Chroma分区</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>未找到声音输出</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>暂时无法连接灯具，更改未保存</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>已将损坏的文件保留为 %1。尚未在其位置保存任何内容：无法写入新文件。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>无法读取您的灯具。已将损坏的文件保留为 %1：请重新添加您的灯具。</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>无法将已通知的记录写入 %1，因此已写入 %2。</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>更早的损坏文件已保存为 %1。</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>无法将已通知的记录写入 %1 或 %2，因此下次启动时会再次通知您。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>连接灯光服务</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>在网络中查找灯</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub 无法使用%3所需的 %1 端口 %2：此电脑的另一位用户（uid %4）占用了它。同一台电脑同一时间只能有一位用户运行 Tavrimel Hub。端口空闲后，Tavrimel Hub 会自动继续。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub 无法使用%3所需的 %1 端口 %2：该端口正被另一个程序使用。端口空闲后，Tavrimel Hub 会自动继续。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>无法读取您的部分设置。已将损坏的文件保留为 %1。</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>无法从 %1 读取您的部分设置。该文件保持原样，不会在其上保存任何内容。</translation>
    </message>
</context>
</TS>
