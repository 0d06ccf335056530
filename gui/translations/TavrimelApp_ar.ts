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
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم المصباح فارغًا</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>يجب أن يكون طول اسم المصباح أقل من 100 حرف</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>تم تعيين اسم المصباح</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>غير متصل</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>مطفأ</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>مضاء</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>الإضاءة الخلفية</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>الإضاءة الرئيسية</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>تمت إضافة المصباح</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>تمت إزالة المصباح</translation>
    </message>
</context>
</TS>
