<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Автоматический цвет</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Выключить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>Имя светильника не может быть пустым</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>Имя светильника должно быть короче 100 символов</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>Имя светильника изменено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>не в сети</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Выключен</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>Включён</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Фоновая подсветка</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Основной свет</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>Светильник добавлен</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>Светильник удалён</translation>
    </message>
</context>
</TS>
