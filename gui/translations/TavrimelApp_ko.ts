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
        <translation>백라이트</translation>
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
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>장면</translation>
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
</TS>
