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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>ライトへの変更を %1 に保存できませんでした。ディスクがいっぱいか、書き込みできません。再び書き込めるようになると保存されますが、それまでにスイートが終了すると失われます。</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>よくある質問</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>ソフトウェア更新</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>Tavrimelについて</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音楽同期</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>画面同期</translation>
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
        <translation>シーン</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>シーン</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>サードパーティ</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>シーン</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>シーンを読み込めませんでした。破損したファイルは %1 として保存されました。</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>Tavrimelについて</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>公式サイト：</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimelは家庭とデスクのためのスマート照明を作っています。
Tavrimel Hubを使うと、ネットワーク上のすべてのライトをパソコンから操作できます。</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>カスタマーサポート：</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>ビジネスのお問い合わせ：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>問題が発生しました</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>ソフトを再起動すると解決する場合があります。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>ログをエクスポート</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>エクスポート中...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>エクスポートしました</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>フォルダーで表示</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>名前を付けて保存</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>ZIPファイル (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>ライトが見つからない場合は？</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>ライトのLAN制御がオンになっているか確認してください。</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>追加したライトがオフラインです。どうすればよいですか？</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>ライトに電源が入っているか確認してください。</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>パソコンとライトが同じネットワークにあるか確認してください。</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>ライトのネットワークが正常か確認してください。</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Tavrimel Hubはどのライトに対応していますか？</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>対応ライトの一覧は</translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation>のウェブサイトでご覧いただけます。</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>その他の質問</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>その他のご質問は下のQRコードをスキャンしてください。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>はまだ設定されていません。先に設定してください。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>設定する</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>システム起動時に開始</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>パソコンにログオンするとTavrimel Hubが自動で起動します。</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>起動後に機能を開始</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>バックグラウンドで静かに起動</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>ウィンドウを開かずにバックグラウンドで起動します。</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>ログを有効にする</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>ソフトがログファイルを書き出します。</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>言語の切り替え：</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>再起動が必要です。</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>有効化：</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>無効化：</translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>ログ機能。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>新しいバージョン：</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>現在のバージョン：</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>今すぐ更新</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>最新です</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>未確認：更新先のアドレスが設定されていません</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>新しいバージョン：</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>更新をダウンロード中...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>今すぐ更新</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>更新中</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>更新に失敗しました。もう一度お試しください。</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>更新を中止しますか？</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>中止</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>更新のダウンロードアドレスが無効です。</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>更新情報に記載されたサイズ（%1 バイト）が 1 バイトから %2 MB の範囲外です。</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>ダウンロードフォルダーの空き容量が足りません：必要 %1 MB、空き %2 MB。</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>ダウンロードフォルダーに書き込めません。</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>ダウンロードフォルダーへの更新の書き込みに失敗しました。</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>更新サーバーからのダウンロードが完了しませんでした。</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>ダウンロードしたファイルが更新情報の内容と一致しません。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>画面同期</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音楽同期</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>「</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>」に関連付けられたライトがありません</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>。先に機能を設定してください。</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>設定する</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音楽同期</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>画面同期</translation>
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
        <translation>システム起動時に開始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>読み込み中...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>シーン</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>サードパーティ</translation>
    </message>
    <message>
        <source>About</source>
        <translation>情報</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>よく使うシーン</translation>
    </message>
    <message>
        <source>More</source>
        <translation>もっと見る</translation>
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
        <source>You haven&apos;t added any light yet</source>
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
    <message>
        <source>not added</source>
        <translation>追加されていません</translation>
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
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>表示しきれないライトがあります：見つかった %2 個のうち %1 個を表示しています</translation>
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
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>問題が発生しました</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>ソフトウェアを再起動すると解決する場合があります。</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>設定ファイル %1 が破損しているため読み込めません。Tavrimel Hub を再インストールするか、バックアップからファイルを復元してから、もう一度起動してください。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub は %1 を使用できません。これはあなただけが所有し、他のユーザーがアクセスできない状態である必要があります。

%2

削除または修正するか、XDG_RUNTIME_DIR を自分専用のフォルダーに設定してから、Tavrimel Hub を再起動してください。</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>シンボリックリンクです。</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>フォルダーではありません。</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>通常のファイルではありません。</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>別のユーザー (uid %1) のものです。</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>他のユーザーがアクセスできます (モード %1)。</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>システムが拒否しました: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub がサービスの一覧 %1 を読み込めないため、%2 をサービスとして実行できません。</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>当面は Tavrimel Hub が自身で実行し、Tavrimel Hub の終了とともに終了します。</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>以前に起動したコピーは実行中のため、そのままにします。それが終了すると、Tavrimel Hub が自身で実行します。</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>ファイルはそのまま残してあります。修復するか、新しい一覧が作られるよう別の場所へ移動してから、Tavrimel Hub をもう一度起動してください。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>画面の位置と解像度はOSで設定してください</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>画面を切り替え</translation>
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
        <translation>設定済み</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>色取得エリアの図</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>エリアに追加したデバイスは、指定した画面位置の色に合わせて変化します</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>速度</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDeviceSelectCtrl</name>
    <message>
        <source>,</source>
        <translation>、</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>エリア </translation>
    </message>
    <message>
        <source>区域</source>
        <translation> に追加済み</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>セグメントを選択して左の画面エリアへドラッグ</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>色取得エリア </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>遅い</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>速い</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>速度：</translation>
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
        <translation>デバイスを追加</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音楽同期</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>画面同期</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>適用中...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>適用しました</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>「ホーム」から削除</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>よく使う</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>シーンを編集</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>「ホーム」に追加</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>「ホーム」に追加できるシーンは最大4つです</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>シーンがまだ追加されていません</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>シーンを追加</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>シーンアイコンを編集</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
        <translation>アンビエントライトをオン</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>アンビエントライトをオフ</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>アンビエントライトをオンにして調光</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>アンビエントライトをオンにしてフロー</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>メインライトをオン</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>メインライトをオフ</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>メインライトをオンにして調光</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>メインライトをオンにしてフロー</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>ライトをオン</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>ライトをオフ</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>オンにして調光</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>オンにしてフロー</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>編集</translation>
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
        <translation>シーン編集</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>先にデバイスを選択してください</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>テンプレート</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>シーンを削除</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>初期値に戻す</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>「ホーム」のよく使うシーンに追加</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>実行するデバイスを選択</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>選択したデバイス数</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>シーン名を空にすることはできません</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>このシーン名は既に存在します</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     デバイスを1つ以上選択し、シーンの効果を設定してください。</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>シーンを保存できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>シーンを保存しました</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>シーンを作成しました</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>シーンを作成し、「ホーム」に追加しました</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>このシーンを削除しますか？</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>シーンを削除できませんでした</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>シーンを削除しました</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>テンプレートから作成</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>シーンがまだ追加されていません</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>シーンを追加</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>よく使うシーン</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>すべてのシーン</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>スペクトラム</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>呼吸</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>開花</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>収束</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>スペクトラム</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>呼吸</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>開花</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>収束</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>リズムモード</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>リズムカラー</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>停止：</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>「</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>」に関連付けられたライトがありません</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>。先に機能を設定してください。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>音楽同期</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>感度：</translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>穏やか</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>激しい</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>サードパーティプラットフォーム</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>Tavrimel Hub とサードパーティのゲームプラットフォームの連携により、ライトを人気ゲームの特定のアクションと同期させ、壮大なゲーム体験と驚きの照明演出をゲームルームにもたらします。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>今すぐ設定</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>接続済み</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>未接続</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>すべてのゲーム</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>ゲーム名を入力</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>インストール済み</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf は lol、csgo、dota2 など多くの人気ゲームに対応した、評価の高いゲーム支援ツールです。Overwolf を使うと、Tavrimel スマートライトをゲームと連動させ、インタラクティブな照明とゲーム体験を楽しめます。Tavrimel Hub プラグインで、ゲーム内のさまざまなイベントにお好みの照明効果を設定し、没入感をさらに高めることもできます。</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>Overwolf との連携方法</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>Overwolf 連携方法</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>モード切り替え</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>プレビュー</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>インポート</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>イベント名を入力</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>エリアの説明</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>ここの4つのエリアは、順に Razer Synapse の4つのポイントに対応します</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma はゲーミングデバイス向けの最も有名なライティングエコシステムの一つで、50社以上のパートナーの数千種類のデバイスに対応しています。Razer Synapse アプリでデバイスのライティングをカスタマイズできます。Tavrimel Hub で「Razer Chroma」を有効にすると、Razer Synapse から Tavrimel デバイスの照明を操作したり、Razer Chroma デバイスと同期させたりできます。</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>Razer Chroma との接続方法</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. スマートフォンに Tavrimel アプリをダウンロードしてデバイスを追加し、デバイス設定ページで LAN コントロールをオンにします。</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. PC とデバイスを同じ LAN に接続します。</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Tavrimel Hub で Chroma 連携を有効にし、連携させるライトを選びます。</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Razer Synapse をダウンロードして起動し、「CHROMA CONNECT」をオンにしてライティングを設定すれば、ゲーム連動が始まります。</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>Razer との接続方法</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Razer Synapse をダウンロード</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>デバイスは4つのエリアに割り当てられ、Razer Chroma はこの設定に従って動作します</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>エリア</translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>に追加済み</translation>
    </message>
    <message>
        <source>,</source>
        <translation>、</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>エリア</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>セグメントを囲んで選択し、左側の Chroma エリアへドラッグします</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>サウンド出力が見つかりません</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>現在ライトに接続できないため、変更は保存されていません</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>破損したファイルは %1 として保存されました。新しいファイルを書き込めなかったため、その場所にはまだ何も保存されていません。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>ライトを読み込めませんでした。破損したファイルは %1 として保存されました。ライトをもう一度追加してください。</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>通知済みの記録を %1 に書き込めなかったため、%2 に書き込みました。</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>以前の破損したファイルは %1 として保存されました。</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>通知済みの記録を %1 にも %2 にも書き込めなかったため、次回の起動時にもう一度お知らせします。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>ライトサービスへの接続</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>ネットワーク上のライトの検索</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub は%3に必要な %1 ポート %2 を使用できません。このコンピューターの別のユーザー (uid %4) が使用しています。Tavrimel Hub を同時に実行できるのは、1 台のコンピューターにつき 1 人のユーザーだけです。ポートが空くと、Tavrimel Hub は自動的に処理を続けます。</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub は%3に必要な %1 ポート %2 を使用できません。このポートは別のプログラムが使用中です。ポートが空くと、Tavrimel Hub は自動的に処理を続けます。</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>一部の設定を読み込めませんでした。破損したファイルは %1 として保存されました。</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>%1 から一部の設定を読み込めませんでした。ファイルはそのまま残され、上書き保存はされません。</translation>
    </message>
</context>
</TS>
