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
</TS>
