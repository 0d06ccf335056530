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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>تعذّر حفظ تغييراتك على الأضواء في %1: القرص ممتلئ أو لا يمكن الكتابة عليه. ستُحفظ حالما تصبح الكتابة ممكنة مجددًا، وتُفقد إذا توقفت الحزمة قبل ذلك.</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>الأسئلة الشائعة</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>الخيارات</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>تحديث البرنامج</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>حول Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>مزامنة الموسيقى</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>مزامنة الشاشة</translation>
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
        <translation>المشهد</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>مشهد</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>جهات خارجية</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>مشهد</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>تعذّرت قراءة المشاهد. تم الاحتفاظ بالملف التالف باسم %1.</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>حول Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>الموقع الرسمي:</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>تصنع Tavrimel أضواء ذكية للمنزل والمكتب.
يتيح لك Tavrimel Hub التحكم في كل الأضواء على شبكتك من حاسوبك.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>دعم العملاء:</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>الاستفسارات التجارية:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>حدثت مشكلة</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>قد تحل إعادة تشغيل البرنامج المشكلة.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>إنهاء</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>تصدير السجلات</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>جارٍ التصدير...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>اكتمل التصدير</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>إظهار في المجلد</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>حفظ باسم</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>ملفات zip (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>ماذا أفعل إذا لم يُعثر على أي ضوء؟</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>تحقق من تفعيل التحكم عبر الشبكة المحلية في الضوء.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>ضوء مضاف غير متصل. كيف أصلح ذلك؟</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>تحقق من توصيل الضوء بالكهرباء؛</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>تحقق من وجود الحاسوب والضوء على الشبكة نفسها؛</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>تحقق من عمل شبكة الضوء.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>ما الأضواء التي يعمل معها Tavrimel Hub؟</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>تفضل بزيارة موقع </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation> للاطلاع على قائمة الأضواء المدعومة.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>أسئلة أخرى</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>امسح رمز QR أدناه لمزيد من الإجابات.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>لم يُضبط بعد. اضبطه أولًا.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>اضبط</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>التشغيل مع بدء النظام</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>يبدأ Tavrimel Hub تلقائيًا عند تسجيل الدخول إلى الحاسوب.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>بدء وظيفة بعد التشغيل</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>البدء بهدوء في الخلفية</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>يبدأ البرنامج في الخلفية دون فتح نافذته.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>تفعيل السجلات</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>يكتب البرنامج ملفات السجل.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>تبديل اللغة إلى</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>يتطلب إعادة التشغيل.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>تفعيل </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>تعطيل </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>السجلات </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>هذا أحدث إصدار</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>إصدار جديد:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>الإصدار الحالي:</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>حدّث الآن</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>محدّث</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>لم يتم التحقق: لم يتم تعيين عنوان التحديث</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>إصدار جديد:</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>جارٍ تنزيل التحديث...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>حدّث الآن</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>جارٍ التحديث</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>فشل التحديث. حاول مرة أخرى.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>هل تريد إيقاف التحديث؟</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>إيقاف</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>عنوان تنزيل التحديث غير صالح.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>الحجم المُعلن للتحديث، %1 بايت، ليس بين بايت واحد و%2 ميغابايت.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>لا توجد مساحة خالية كافية في مجلد التنزيل: المطلوب %1 ميغابايت، والمتاح %2 ميغابايت.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>تتعذّر الكتابة في مجلد التنزيل.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>فشلت كتابة التحديث في مجلد التنزيل.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>لم يكتمل التنزيل من خادم التحديث.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>الملف الذي تم تنزيله لا يطابق التحديث المُعلن.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>مزامنة الشاشة</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>مزامنة الموسيقى</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>لم يتم ربط أي مصباح بـ </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> بعد</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. يرجى إعداد الوظيفة أولاً.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>إعداد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>مزامنة الموسيقى</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>مزامنة الشاشة</translation>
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
        <translation>التشغيل مع بدء النظام</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>جارٍ التحميل...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>المشاهد</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>جهات خارجية</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>المشاهد المفضلة</translation>
    </message>
    <message>
        <source>More</source>
        <translation>المزيد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>أضوائي</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>إضافة أضواء</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>لم تقم بإضافة أي ضوء بعد</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>إضافة ضوء</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>متصل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>جديد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>التشغيل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>غير محدد</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>محدد</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>غير محدد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>السطوع</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>درجة حرارة اللون</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>اللون</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>متدفق</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>وضع التأثير</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>انقر لإضافة الضوء</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>لم تتم الإضافة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>جارٍ البحث عن الأضواء القريبة...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>لم تجد ضوءك؟</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>إضافة الكل</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>لم يتم العثور على أضواء بعد</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>إنهاء</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>أدخل عنوان IP للضوء:</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>اكتشاف</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>أكثر من المعروض: %1 من %2 من الأضواء التي عُثر عليها معروضة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>مزيد من المعلومات</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>حذف الضوء</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>إصلاح الضوء</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>الطراز: </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>عنوان IP: </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>هل أنت متأكد من حذف هذا الضوء؟</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>أدخل عنوان IP للضوء:</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>إصلاح</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>مسح</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>بداية الشريط</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>البداية</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>الضوء الرئيسي</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>الإضاءة الخلفية</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>إضاءة القاعدة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>الأجهزة المنفذة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>عدم التذكير مرة أخرى</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>المصباح الرئيسي</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>المصباح المساعد</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>المصباح الرئيسي هو الذي يحمل زر التشغيل، أما المصباح المساعد فلا زر له.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>المصباح الرئيسي</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>المصباح المساعد</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>غير مهيأ</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>يرجى إعداد منطقة التقاط الألوان أولاً</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>حسنًا</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>حدثت مشكلة صغيرة</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>قد تحل إعادة تشغيل البرنامج المشكلة.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>ملف الإعدادات %1 تالف ولا يمكن قراءته. أعد تثبيت Tavrimel Hub أو استعد الملف من نسخة احتياطية، ثم شغّله مرة أخرى.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>لا يستطيع Tavrimel Hub استخدام %1: يجب أن يكون ملكك وحدك، دون أي وصول لمستخدمين آخرين.

%2

احذفه أو صحّحه، أو اضبط XDG_RUNTIME_DIR على مجلد خاص بك، ثم شغّل Tavrimel Hub مرة أخرى.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>إنه رابط رمزي.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>إنه ليس مجلدًا.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>إنه ليس ملفًا عاديًا.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>إنه ملك مستخدم آخر (uid %1).</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>يستطيع مستخدمون آخرون الوصول إليه (الوضع %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>يرفضه النظام: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>لا يستطيع Tavrimel Hub قراءة قائمة خدماته %1، لذلك لا يمكن تشغيل %2 كخدمة.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>يشغّله Tavrimel Hub بنفسه في الوقت الحالي، وينتهي عند إنهاء Tavrimel Hub.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>النسخة التي بدأت من قبل لا تزال تعمل وتُترك كما هي؛ وإذا انتهت، يشغّله Tavrimel Hub بنفسه.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>تُرك الملف كما هو. أصلحه، أو انقله إلى مكان آخر حتى تُنشأ قائمة جديدة، ثم شغّل Tavrimel Hub مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>يُرجى ضبط موضع الشاشة ودقتها في نظام التشغيل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>تبديل الشاشة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>غير مهيأ</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>مهيأ</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>مخطط مناطق التقاط الألوان</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>بعد إضافة الجهاز إلى منطقة، يتغير لونه وفق لون موضع الشاشة الذي حددته</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>السرعة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDeviceSelectCtrl</name>
    <message>
        <source>,</source>
        <translation>،</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>أُضيف إلى المنطقة </translation>
    </message>
    <message>
        <source>区域</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧屏幕分区</source>
        <translation>حدّد المقاطع واسحبها إلى منطقة الشاشة على اليسار</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>منطقة التقاط اللون </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>بطيء</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>متوسط</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>سريع</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>السرعة: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>ابدأ</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>أضف جهازًا</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>مزامنة الموسيقى</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>مزامنة الشاشة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>جارٍ التطبيق...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>تم التطبيق</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>إزالة من &quot;الرئيسية&quot;</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>مفضلة</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>تعديل المشهد</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>إضافة إلى &quot;الرئيسية&quot;</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>تسمح &quot;الرئيسية&quot; بإضافة 4 مشاهد على الأكثر</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>لم تُضف أي مشهد بعد</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>إضافة مشهد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>تعديل أيقونة المشهد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>موافق</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>تشغيل الإضاءة المحيطة</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>إيقاف الإضاءة المحيطة</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>تشغيل الإضاءة المحيطة وضبطها</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>تشغيل الإضاءة المحيطة بتدفق</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>تشغيل الضوء الرئيسي</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>إيقاف الضوء الرئيسي</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>تشغيل الضوء الرئيسي وضبطه</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>تشغيل الضوء الرئيسي بتدفق</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>تشغيل الضوء</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>إيقاف الضوء</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>تشغيل الضوء وضبطه</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>تشغيل الضوء بتدفق</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>الإجراء</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>تعديل</translation>
    </message>
    <message>
        <source>：</source>
        <translation>:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneEditDialog</name>
    <message>
        <source>情景编辑</source>
        <translation>تعديل المشهد</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>يرجى اختيار جهاز أولاً</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>قالب</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>حذف المشهد</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>استعادة القيم الأولية</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>إضافة إلى مفضلة &quot;الرئيسية&quot;</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>اختر الأجهزة المنفِّذة</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>عدد الأجهزة المحددة</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>لا يمكن أن يكون اسم المشهد فارغًا</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>اسم المشهد موجود بالفعل</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     اختر جهازًا واحدًا على الأقل واضبط تأثيرات المشهد.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>فشل حفظ المشهد، يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>تم حفظ المشهد بنجاح</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>تم إنشاء المشهد بنجاح</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>تم إنشاء المشهد وإضافته إلى مفضلة &quot;الرئيسية&quot;</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>هل تريد بالتأكيد حذف المشهد؟</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>فشل حذف المشهد</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>تم حذف المشهد بنجاح</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>إنشاء من قالب</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>لم تُضف أي مشهد بعد</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>إضافة مشهد</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>المشاهد المفضلة</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>كل المشاهد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>طيف</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>تنفس</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>تفتح</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>تقارب</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>طيف</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>تنفس</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>تفتح</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>تقارب</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>وضع الإيقاع</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>لون الإيقاع</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>إيقاف </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>لم يتم ربط أي مصباح بـ </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> بعد</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. يرجى إعداد الوظيفة أولاً.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>مزامنة الموسيقى</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>الحساسية: </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>هادئ</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>قياسي</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>شديد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>المنصات الخارجية</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>يتيح التعاون بين Tavrimel Hub ومنصات الألعاب الخارجية مزامنة أضوائك مع أحداث محددة في الألعاب الشائعة، لتعيش تجربة لعب ملحمية وتضفي أجواء إضاءة مذهلة على غرفة الألعاب.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>بدء التشغيل</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>الإعداد الآن</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>متصل</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>غير متصل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>تنزيل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>كل الألعاب</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>مثبتة</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>أدخل اسم لعبة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>مثبتة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf أداة مساعدة للألعاب تحظى بتقدير كبير، وتدعم كثيرًا من الألعاب الشائعة مثل lol وcsgo وdota2. من خلال Overwolf يمكن للاعبين ربط أضواء Tavrimel الذكية باللعبة للحصول على إضاءة تفاعلية وتجربة لعب مميزة، كما يمكنهم استخدام مكوّن Tavrimel Hub الإضافي لضبط تأثيرات الإضاءة المفضلة لأحداث اللعبة المختلفة لتجربة لعب أكثر انغماسًا.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>كيف تربط Overwolf؟</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>كيف تربط Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>تنزيل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>تبديل الوضع</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>معاينة</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>استيراد</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>تصدير</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>أدخل اسم حدث</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>تعريف المناطق</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>تقابل المناطق الأربع هنا بالترتيب النقاط الأربع في Razer Synapse</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma من أشهر أنظمة الإضاءة لأجهزة الألعاب، ويدعم حاليًا آلاف الأجهزة من أكثر من 50 شريكًا. يمكنك استخدام تطبيق Razer Synapse لتخصيص إضاءة جهازك لتجربة أكثر انغماسًا. عند تفعيل &quot;Razer Chroma&quot; في تطبيق Tavrimel Hub يمكنك التحكم في إضاءة جهاز Tavrimel من تطبيق Razer Synapse أو مزامنة إضاءته مع أجهزة Razer Chroma.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>كيف تتصل بـ Razer Chroma؟</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. نزّل تطبيق Tavrimel على هاتفك، وأضف جهازك إليه، ثم فعّل التحكم عبر الشبكة المحلية في صفحة إعدادات الجهاز.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. اجعل الكمبيوتر والجهاز على الشبكة المحلية نفسها.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. فعّل ربط Chroma في تطبيق Tavrimel Hub واختر الأجهزة التي تريد ربطها.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. نزّل تطبيق Razer Synapse وشغّله، ثم فعّل مفتاح &quot;CHROMA CONNECT&quot; واضبط الإضاءة لتبدأ إضاءة الألعاب.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>كيف تتصل بـ Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>تنزيل Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>ستُوزَّع الأجهزة على أربع مناطق، وسيعمل Razer Chroma وفق هذا الإعداد</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>المنطقة </translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>,</source>
        <translation>، </translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>أُضيف إلى المنطقة </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>حدّد المقاطع بالسحب ثم اسحبها إلى منطقة Chroma على اليسار</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>لم يتم العثور على مخرج صوت</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>لا يمكن الوصول إلى الأضواء الآن، لم يتم حفظ التغيير</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>تم الاحتفاظ بالملف التالف باسم %1. لم يُحفظ شيء في مكانه بعد: تعذّرت كتابة الملف الجديد.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>تعذّرت قراءة أضوائك. تم الاحتفاظ بالملف التالف باسم %1: أضف أضواءك مرة أخرى.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>تعذّرت كتابة ملاحظة أنه تم إبلاغك في %1، لذا كُتبت في %2.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>تم الاحتفاظ بالملفات التالفة السابقة باسم %1.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>تعذّرت كتابة ملاحظة أنه تم إبلاغك في %1 أو %2، لذا سيتم إبلاغك مرة أخرى عند التشغيل التالي.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>الاتصال بخدمة الإضاءة</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>البحث عن المصابيح في الشبكة</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>لا يستطيع Tavrimel Hub استخدام منفذ %1 رقم %2، الذي يحتاجه من أجل %3: يشغله مستخدم آخر لهذا الحاسوب (معرّف المستخدم %4). لا يمكن إلا لمستخدم واحد للحاسوب تشغيل Tavrimel Hub في الوقت نفسه. يتابع Tavrimel Hub عمله من تلقاء نفسه بمجرد أن يصبح المنفذ متاحًا.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>لا يستطيع Tavrimel Hub استخدام منفذ %1 رقم %2، الذي يحتاجه من أجل %3: المنفذ مستخدم من قِبل برنامج آخر. يتابع Tavrimel Hub عمله من تلقاء نفسه بمجرد أن يصبح المنفذ متاحًا.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>تعذّرت قراءة بعض إعداداتك. تم الاحتفاظ بالملف التالف باسم %1.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>تعذّرت قراءة بعض إعداداتك من %1. يبقى الملف كما هو، ولن يُحفظ شيء فوقه.</translation>
    </message>
</context>
</TS>
