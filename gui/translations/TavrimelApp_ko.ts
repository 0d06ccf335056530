<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>조명 변경 사항을 %1에 저장하지 못했습니다. 디스크가 가득 찼거나 쓸 수 없습니다. 다시 쓸 수 있게 되면 저장되며, 그 전에 제품군이 종료되면 사라집니다.</translation>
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
        <translation>배경 조명</translation>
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>다음을 순서대로 확인하세요</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>기기 전원이 제대로 연결되어 있는지 확인하세요</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>기기가 Tavrimel 앱을 통해 네트워크에 연결되었는지, 네트워크가 원활한지 확인하세요</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>컴퓨터와 기기가 같은 네트워크에 연결되어 있는지 확인하세요</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Tavrimel 앱에서 LAN 모드가 켜져 있는지 확인하세요</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>기기 펌웨어가 최신 버전인지 확인하세요</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>그래도 기기를 찾을 수 없으면 백신 프로그램이 실행 중인지 확인하고, 실행 중이면 종료한 뒤 이 프로그램을 다시 시작하여 시도하세요</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>대화 상자</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>제목</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>미리 보기</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>변경 내용을 저장하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>취소</translation>
    </message>
</context>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>자주 묻는 질문</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>소프트웨어 업데이트</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>Tavrimel 정보</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>음악 동기화</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>화면 동기화</translation>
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
        <translation>장면</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>장면</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>타사 연동</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>장면</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>장면을 읽을 수 없습니다. 손상된 파일은 %1(으)로 보관되었습니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>구성 파일(*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>파일 내보내기</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>내보내기 성공</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>내보내기 실패</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>파일을 가져오지 못했습니다. 확인 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>게임이 일치하지 않아 파일을 가져올 수 없습니다. 확인 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>가져오기 성공</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>Tavrimel 정보</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>웹사이트:</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel은 집과 책상을 위한 스마트 조명을 만듭니다.
Tavrimel Hub로 네트워크의 모든 조명을 컴퓨터에서 제어할 수 있습니다.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>고객 지원:</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>비즈니스 문의:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>문제가 발생했습니다</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>프로그램을 다시 시작하면 해결될 수 있습니다.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>로그 내보내기</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>내보내는 중...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>내보내기 완료</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>폴더에서 보기</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>ZIP 파일 (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>조명이 검색되지 않으면 어떻게 하나요?</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>조명의 LAN 제어가 켜져 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>추가한 조명이 오프라인입니다. 어떻게 해결하나요?</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>조명에 전원이 들어와 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>컴퓨터와 조명이 같은 네트워크에 있는지 확인하세요.</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>조명의 네트워크가 정상인지 확인하세요.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Tavrimel Hub는 어떤 조명과 함께 작동하나요?</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>지원 조명 목록은 </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation> 웹사이트에서 확인하세요.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>기타 질문</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>더 많은 답변은 아래 QR 코드를 스캔하세요.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>아직 설정되지 않았습니다. 먼저 설정하세요.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>설정하기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>시스템 시작 시 실행</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>컴퓨터에 로그온하면 Tavrimel Hub가 자동으로 시작됩니다.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>시작 후 기능 실행</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>백그라운드에서 조용히 시작</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>창을 열지 않고 백그라운드에서 시작합니다.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>로그 사용</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>프로그램이 로그 파일을 기록합니다.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>언어 변경:</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>다시 시작해야 합니다.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>사용: </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>사용 안 함: </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>로그 기능. </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>최신 버전입니다</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>새 버전:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>현재 버전:</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>지금 업데이트</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>최신 상태</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>확인 안 됨: 업데이트 주소가 설정되지 않음</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>새 버전:</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>업데이트 다운로드 중...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>지금 업데이트</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>업데이트 중</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>업데이트에 실패했습니다. 다시 시도하세요.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>업데이트를 중지할까요?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>중지</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>업데이트 다운로드 주소가 올바르지 않습니다.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>업데이트 정보에 표시된 크기(%1바이트)가 1바이트에서 %2MB 사이가 아닙니다.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>다운로드 폴더의 여유 공간이 부족합니다: %1MB 필요, %2MB 남음.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>다운로드 폴더에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>업데이트를 다운로드 폴더에 쓰지 못했습니다.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>업데이트 서버에서 다운로드를 완료하지 못했습니다.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>다운로드한 파일이 업데이트 정보와 일치하지 않습니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>화면 동기화</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>음악 동기화</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>&apos;에 연결된 조명이 없습니다</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. 먼저 기능을 설정하세요.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>설정하기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>음악 동기화</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>화면 동기화</translation>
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
        <translation>시스템 시작 시 실행</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>불러오는 중...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>장면</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>타사 연동</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>자주 쓰는 장면</translation>
    </message>
    <message>
        <source>More</source>
        <translation>더보기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>내 조명</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>조명 추가</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>아직 추가된 조명이 없습니다</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>조명 추가</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>온라인</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>신규</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>전원</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>선택 안 됨</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>선택됨</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>선택 안 됨</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>밝기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>색온도</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>플로우 중</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>효과 모드</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>클릭하여 추가</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>추가되지 않음</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>주변 조명 검색 중...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>조명을 찾을 수 없나요?</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>모두 추가</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>아직 사용 가능한 조명이 없습니다</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>조명의 IP 주소를 입력하세요:</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>표시된 것보다 많은 조명이 있습니다: 찾은 조명 %2개 중 %1개를 표시합니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>자세한 정보</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>조명 삭제</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>조명 복구</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>모델: </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IP 주소: </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>이 조명을 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>조명의 IP 주소를 입력하세요:</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>복구</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>지우기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>스트립 시작점</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>시작점</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>메인 조명</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>배경 조명</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>베이스 조명</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>실행 기기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>다시 알리지 않음</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>메인 램프</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>보조 램프</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>전원 버튼이 있는 것이 메인 램프이고, 없는 것이 보조 램프입니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>메인 램프</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>보조 램프</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>설정 안 됨</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>먼저 색상 추출 영역을 설정하세요</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>문제가 발생했습니다</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>프로그램을 다시 시작하면 해결될 수 있습니다.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>설정 파일 %1이(가) 손상되어 읽을 수 없습니다. Tavrimel Hub를 다시 설치하거나 백업에서 파일을 복원한 다음 다시 시작하세요.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub에서 %1을(를) 사용할 수 없습니다. 이 항목은 다른 사용자가 접근할 수 없도록 본인만 소유해야 합니다.

%2

삭제하거나 수정하거나 XDG_RUNTIME_DIR을 본인 전용 폴더로 설정한 다음 Tavrimel Hub를 다시 시작하세요.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>심볼릭 링크입니다.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>폴더가 아닙니다.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>일반 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>다른 사용자(uid %1)의 소유입니다.</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>다른 사용자가 접근할 수 있습니다(모드 %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>시스템이 거부했습니다: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub가 서비스 목록 %1을(를) 읽을 수 없어 %2을(를) 서비스로 실행할 수 없습니다.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>당분간 Tavrimel Hub가 직접 실행하며, Tavrimel Hub가 종료되면 함께 종료됩니다.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>이전에 시작된 사본이 아직 실행 중이므로 그대로 둡니다. 그것이 종료되면 Tavrimel Hub가 직접 실행합니다.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>파일은 그대로 두었습니다. 파일을 복구하거나 새 목록이 만들어지도록 다른 곳으로 옮긴 다음 Tavrimel Hub를 다시 시작하세요.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>화면 위치와 해상도는 운영 체제에서 설정하세요</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>화면 전환</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>설정 안 됨</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>설정됨</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>색상 추출 영역 도식</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>영역에 추가한 기기는 지정한 화면 위치의 색에 따라 바뀝니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>속도</translation>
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
        <translation>영역 </translation>
    </message>
    <message>
        <source>区域</source>
        <translation> 에 추가됨</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>세그먼트를 선택해 왼쪽 화면 영역으로 끌어 놓으세요</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>색상 추출 영역 </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>느림</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>보통</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>빠름</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>속도: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>기기 추가</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>음악 동기화</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>화면 동기화</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>적용 중...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>적용 완료</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>&quot;홈&quot;에서 제거</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>자주 사용</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>장면 편집</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>&quot;홈&quot;에 추가</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>&quot;홈&quot;에는 최대 4개의 장면만 추가할 수 있습니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>추가된 장면이 없습니다</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>장면 추가</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>장면 아이콘 편집</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>앰비언트 조명 켜기</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>앰비언트 조명 끄기</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>앰비언트 조명 켜고 조광</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>앰비언트 조명 켜고 흐름</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>메인 조명 켜기</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>메인 조명 끄기</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>메인 조명 켜고 조광</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>메인 조명 켜고 흐름</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>조명 켜기</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>조명 끄기</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>켜고 조광</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>켜고 흐름</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>동작</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>편집</translation>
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
        <translation>장면 편집</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>먼저 기기를 선택하세요</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>템플릿</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>장면 삭제</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>초기값 복원</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>&quot;홈&quot;의 자주 쓰는 장면에 추가</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>실행할 기기 선택</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>선택한 기기 수</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>장면 이름은 비워 둘 수 없습니다</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>이미 있는 장면 이름입니다</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     기기를 하나 이상 선택하고 장면 효과를 설정하세요.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>장면을 저장하지 못했습니다. 다시 시도하세요.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>장면을 저장했습니다</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>장면을 만들었습니다</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>장면을 만들고 &quot;홈&quot;의 자주 쓰는 장면에 추가했습니다</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>이 장면을 삭제하시겠습니까?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>장면을 삭제하지 못했습니다</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>장면을 삭제했습니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>템플릿으로 만들기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>아직 추가된 장면이 없습니다</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>장면 추가</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>자주 쓰는 장면</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>모든 장면</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>스펙트럼</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>호흡</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>개화</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>수렴</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>스펙트럼</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>호흡</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>개화</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>수렴</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>리듬 모드</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>리듬 색상</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>중지: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>&apos;</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>&apos;에 연결된 조명이 없습니다</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. 먼저 기능을 설정하세요.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>음악 동기화</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>감도: </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>부드럽게</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>표준</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>강렬하게</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>타사 플랫폼</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>Tavrimel Hub와 타사 게임 플랫폼의 연동으로 조명이 인기 게임의 특정 동작과 동기화되어, 멋진 게임 경험과 놀라운 조명 분위기를 게임룸에 선사합니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>지금 설정</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>연결 안 됨</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>모든 게임</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>설치됨</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>게임 이름 입력</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>설치됨</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf는 lol, csgo, dota2 등 많은 인기 게임을 지원하는 호평받는 게임 도우미 도구입니다. Overwolf를 통해 플레이어는 Tavrimel 스마트 조명을 게임과 연동하여 인터랙티브한 조명과 게임 경험을 즐길 수 있습니다. 또한 Tavrimel Hub 플러그인으로 게임 내 다양한 이벤트에 원하는 조명 효과를 설정해 몰입감을 높일 수 있습니다.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>Overwolf 연결 방법</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>Overwolf 연결 방법</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>모드 전환</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>미리 보기</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>이벤트 이름 입력</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>영역 소개</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>여기의 네 영역은 순서대로 Razer Synapse의 네 지점에 대응합니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma는 게이밍 기기를 위한 가장 잘 알려진 조명 생태계 중 하나로, 50개 이상의 파트너사의 수천 가지 기기를 지원합니다. Razer Synapse 앱으로 기기 조명을 원하는 대로 설정할 수 있습니다. Tavrimel Hub에서 &quot;Razer Chroma&quot;를 켜면 Razer Synapse에서 Tavrimel 기기의 조명을 제어하거나 Razer Chroma 기기와 조명을 동기화할 수 있습니다.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>Razer Chroma 연결 방법</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. 휴대폰에 Tavrimel 앱을 내려받아 기기를 추가하고, 기기 설정 페이지에서 LAN 제어를 켭니다.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. PC와 기기를 같은 LAN에 연결합니다.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Tavrimel Hub에서 Chroma 연동을 켜고 연동할 조명 기기를 선택합니다.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Razer Synapse를 내려받아 실행하고 &quot;CHROMA CONNECT&quot;를 켠 뒤 조명을 설정하면 게임 조명 연동이 시작됩니다.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>Razer 연결 방법</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Razer Synapse 다운로드</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>기기는 네 영역에 매핑되며 Razer Chroma는 이 설정에 따라 동작합니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>영역 </translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>에 추가됨</translation>
    </message>
    <message>
        <source>,</source>
        <translation>, </translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>영역 </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>세그먼트를 드래그로 선택한 뒤 왼쪽 Chroma 영역으로 끌어다 놓으세요</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>사운드 출력을 찾을 수 없습니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>지금은 조명에 연결할 수 없어 변경 사항이 저장되지 않았습니다</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>손상된 파일은 %1(으)로 보관되었습니다. 새 파일을 쓸 수 없어 그 자리에 아직 아무것도 저장되지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>조명을 읽을 수 없습니다. 손상된 파일은 %1(으)로 보관되었습니다. 조명을 다시 추가하세요.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>알림 기록을 %1에 쓸 수 없어 %2에 썼습니다.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>이전의 손상된 파일은 %1(으)로 보관되었습니다.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>알림 기록을 %1에도 %2에도 쓸 수 없어 다음에 시작할 때 다시 알려 드립니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>조명 서비스 연결</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>네트워크에서 조명 찾기</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub가 %3에 필요한 %1 포트 %2을(를) 사용할 수 없습니다. 이 컴퓨터의 다른 사용자(uid %4)가 사용 중입니다. 한 컴퓨터에서는 한 번에 한 사용자만 Tavrimel Hub를 실행할 수 있습니다. 포트가 비면 Tavrimel Hub가 자동으로 계속 진행합니다.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub가 %3에 필요한 %1 포트 %2을(를) 사용할 수 없습니다. 다른 프로그램이 이 포트를 사용 중입니다. 포트가 비면 Tavrimel Hub가 자동으로 계속 진행합니다.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>일부 설정을 읽을 수 없습니다. 손상된 파일은 %1(으)로 보관되었습니다.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>%1에서 일부 설정을 읽을 수 없습니다. 파일은 그대로 두며 그 위에 아무것도 저장하지 않습니다.</translation>
    </message>
</context>
</TS>
