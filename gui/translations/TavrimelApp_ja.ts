<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
</TS>
