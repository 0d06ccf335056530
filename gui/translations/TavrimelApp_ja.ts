<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>自動カラー</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>点灯</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>消灯</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>シーン</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>設定ファイル(*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>ファイルをエクスポート</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>エクスポートしました</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>エクスポートに失敗しました</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>ファイルをインポートできませんでした。確認してもう一度お試しください</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>ゲームが一致しないため、ファイルをインポートできません。確認してもう一度お試しください</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>インポートしました</translation>
    </message>
</context>
</TS>
