<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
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
</TS>
