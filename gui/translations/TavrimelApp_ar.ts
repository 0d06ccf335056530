<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>لون تلقائي</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>مشهد</translation>
    </message>
</context>
</TS>
