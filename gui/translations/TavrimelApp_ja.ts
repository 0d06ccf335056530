<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>次の順に確認してください</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>デバイスの電源が正しく接続されているか確認してください</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>デバイスがTavrimelアプリでネットワークに接続され、そのネットワークが正常か確認してください</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>パソコンとデバイスが同じネットワークに接続されているか確認してください</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>TavrimelアプリでLANモードがオンになっているか確認してください</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>デバイスのファームウェアが最新か確認してください</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>それでもデバイスが見つからない場合は、ウイルス対策ソフトが動作していないか確認し、動作していれば終了してから本ソフトを再起動してもう一度お試しください</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>タイトル</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>プレビュー</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>変更内容を保存しますか？</translation>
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
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>ライト名を空にすることはできません</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>ライト名は100文字未満にしてください</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>ライト名を設定しました</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>オフライン</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>バックライト</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>メインライト</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>ライトを追加しました</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>ライトを削除しました</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>マイライト</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>ライトを追加</translation>
    </message>
    <message>
        <source>You haven't added any light yet</source>
        <translation>まだライトが追加されていません</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>オンライン</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>電源</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>未選択</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>選択中</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>未選択</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>色温度</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>フロー中</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>エフェクト</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>クリックして追加</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>近くのライトを検索中...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>ライトが見つかりませんか？</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>すべて追加</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>利用可能なライトはまだ見つかっていません</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>ライトのIPアドレスを入力してください：</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>検索</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>詳細情報</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>ライトを削除</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>ライトを修復</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>モデル：</translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IPアドレス：</translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>このライトを削除しますか？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>ライトのIPアドレスを入力してください：</translation>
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
        <translation>クリア</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>ライトストリップの始点</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>始点</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>メインライト</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>バックライト</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>ベースライト</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>実行デバイス</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>今後表示しない</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>メインランプ</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>サブランプ</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>電源ボタンがあるのがメインランプ、ないのがサブランプです。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>メインランプ</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>サブランプ</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>未設定</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>先に色の取得エリアを設定してください</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>了解</translation>
    </message>
</context>
</TS>
