<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>يرجى التحقق مما يلي بالترتيب</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>تحقق من توصيل الجهاز بالطاقة بشكل صحيح</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>تحقق من أن الجهاز متصل بالشبكة عبر تطبيق Tavrimel وأن شبكته تعمل</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>تحقق من أن الحاسوب والجهاز على الشبكة نفسها</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>تحقق من تشغيل وضع الشبكة المحلية في تطبيق Tavrimel</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>تحقق من أن البرنامج الثابت للجهاز هو أحدث إصدار</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>إذا تعذّر العثور على الجهاز، فتحقق مما إذا كان برنامج مكافحة الفيروسات يعمل؛ إن كان كذلك فأغلقه ثم أعد تشغيل هذا البرنامج وحاول مجددًا</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>مربع حوار</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>العنوان</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>معاينة</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>هل تريد حفظ التعديلات؟</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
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
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>ملف الإعدادات (*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>تصدير الملف</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>تم التصدير بنجاح</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>فشل التصدير</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>اختر الملف</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>تعذر استيراد الملف، يرجى التحقق والمحاولة مرة أخرى</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>لا يمكن استيراد الملف لأن اللعبة غير مطابقة. يرجى التحقق والمحاولة مرة أخرى</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>تم الاستيراد بنجاح</translation>
    </message>
</context>
</TS>
