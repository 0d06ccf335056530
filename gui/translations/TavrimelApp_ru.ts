<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>Не удалось сохранить изменения ламп в %1: диск заполнен или недоступен для записи. Они будут сохранены, как только запись снова станет возможной, и потеряются, если программа остановится раньше.</translation>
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
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>Проверьте по порядку</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>Проверьте, правильно ли устройство подключено к питанию</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>Проверьте, подключено ли устройство к сети через приложение Tavrimel и работает ли его сеть</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>Проверьте, находятся ли компьютер и устройство в одной сети</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Проверьте, включён ли режим локальной сети в приложении Tavrimel</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>Проверьте, установлена ли на устройстве последняя версия прошивки</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>Если устройство всё ещё не найдено, проверьте, не запущен ли антивирус; если запущен, закройте его, перезапустите эту программу и повторите попытку</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Заголовок</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>Сохранить изменения?</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>Вопросы и ответы</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>Обновление программы</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>О Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Музыка</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Экран</translation>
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
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Сторонние</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>Не удалось прочитать ваши сцены. Повреждённый файл сохранён как %1.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>Файл настроек (*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Экспорт файла</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Экспорт выполнен</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Не удалось экспортировать</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Выберите файл</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>Не удалось импортировать файл. Проверьте его и повторите попытку</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>Файл нельзя импортировать: игра не совпадает. Проверьте и повторите попытку</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Импорт выполнен</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>О Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>Сайт:</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel выпускает умное освещение для дома и рабочего стола.
Tavrimel Hub позволяет управлять всеми светильниками в вашей сети с компьютера.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>Поддержка клиентов:</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>Деловые вопросы:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Возникла проблема</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Перезапуск программы может помочь.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Перезапустить</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>Экспорт журналов</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Экспорт завершён</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Показать в папке</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>Архивы zip (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>Что делать, если светильник не найден?</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>Проверьте, включено ли управление по локальной сети у светильника.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>Добавленный светильник не в сети. Что делать?</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>Проверьте, подано ли питание на светильник;</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>Проверьте, что компьютер и светильник в одной сети;</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>Проверьте, работает ли сеть светильника.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>С какими светильниками работает Tavrimel Hub?</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>Посетите сайт </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation>, чтобы увидеть список поддерживаемых светильников.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>Другие вопросы</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>Отсканируйте QR-код ниже, чтобы узнать больше.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>ещё не настроен. Сначала настройте его.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Настроить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>Запускать вместе с системой</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>Tavrimel Hub будет запускаться сам при входе в систему.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>Включать функцию после запуска</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>Тихий запуск в фоне</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>Программа запускается в фоне, не открывая окно.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>Вести журнал</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>Программа записывает файлы журнала.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>Для смены языка на</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>нужен перезапуск.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Перезапустить</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Для включения </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Для отключения </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>журнала </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>Это последняя версия</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>Новая версия:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>Текущая версия:</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>Актуальная версия</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>Не проверено: адрес обновлений не задан</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>Новая версия:</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>Загрузка обновления...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>Обновление</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>Не удалось обновить. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>Остановить обновление?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Остановить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>Адрес загрузки обновления недействителен.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>Заявленный размер обновления, %1 байт, не входит в диапазон от 1 байта до %2 МБ.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>Недостаточно свободного места в папке загрузки: требуется %1 МБ, свободно %2 МБ.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>Не удаётся записать в папку загрузки.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>Не удалось записать обновление в папку загрузки.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>Загрузка с сервера обновлений не завершилась.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>Загруженный файл не соответствует заявленному обновлению.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Экран</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Музыка</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>Нет ламп, привязанных к режиму «</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>»</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Сначала настройте функцию.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Настроить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Музыка</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Экран</translation>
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
        <translation>Запускать вместе с системой</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>Загрузка...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Сцены</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Сторонние</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>Главная</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Избранные сцены</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Ещё</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>Мои лампы</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>Добавить лампы</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>Вы ещё не добавили ни одной лампы</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>В сети</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>Новая</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>Питание</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>Не выбрано</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Выбрано</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>Не выбрано</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>Цветовая температура</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>перелив</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>эффект</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>Нажмите, чтобы добавить</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>Не добавлено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>Поиск ламп поблизости...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>Не нашли свою лампу?</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Добавить все</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>Лампы пока не найдены</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Введите IP-адрес лампы:</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>Найдено больше светильников, чем показано: в списке %1 из %2</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>Подробнее</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>Удалить лампу</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>Восстановить лампу</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>Модель: </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>IP-адрес: </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>Удалить эту лампу?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Введите IP-адрес лампы:</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>Восстановить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>Начало ленты</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>Начало</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>Основной свет</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>Задняя подсветка</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>Подсветка основания</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>Светильники</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>Больше не напоминать</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>Основная лампа</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Дополнительная лампа</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>Основная лампа — с кнопкой включения, у дополнительной кнопки нет.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>Основная лампа</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Дополнительная лампа</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>Не настроено</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>Сначала настройте область захвата цвета</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Понятно</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Возникла проблема</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Перезапуск программы может помочь.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Перезапустить</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>Файл настроек %1 повреждён и не может быть прочитан. Переустановите Tavrimel Hub или восстановите файл из резервной копии, затем запустите программу снова.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub не может использовать %1: он должен принадлежать только вам, без доступа для других пользователей.

%2

Удалите или исправьте его либо укажите в XDG_RUNTIME_DIR собственную папку, затем снова запустите Tavrimel Hub.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>Это символическая ссылка.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>Это не папка.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>Принадлежит другому пользователю (uid %1).</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>К нему есть доступ у других пользователей (режим %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>Система отказывает в доступе: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub не может прочитать свой список служб %1, поэтому %2 не может работать как служба.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>Пока Tavrimel Hub запускает её сам; она завершается вместе с Tavrimel Hub.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>Запущенная ранее копия продолжает работать и остаётся как есть; если она завершится, Tavrimel Hub запустит её сам.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>Файл оставлен как есть. Исправьте его или переместите в другое место, чтобы был создан новый список, затем снова запустите Tavrimel Hub.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>Положение и разрешение экрана задаются в операционной системе</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>Сменить экран</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>Не настроено</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>Настроено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>Схема зон захвата цвета</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>Добавленное в зону устройство меняет цвет вслед за указанным местом экрана</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>Скорость</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopKivDeviceSelectCtrl</name>
    <message>
        <source>,</source>
        <translation>,</translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>Уже добавлено в зону </translation>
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
        <translation>Выделите сегменты и перетащите их на зону экрана слева</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>Зона цвета </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>Медленно</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>Средне</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>Быстро</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>Скорость: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>Добавить устройство</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Музыка</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Экран</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>Применение...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Применено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>Убрать с «Главной»</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>Частые</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>Изменить сцену</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>Добавить на «Главную»</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>На «Главную» можно добавить не более 4 сцен</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>Вы ещё не добавили ни одной сцены</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Добавить сцену</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>Изменить значок сцены</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>Включить фоновую подсветку</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>Выключить фоновую подсветку</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>Включить подсветку и настроить</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>Включить подсветку с переливом</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>Включить основной свет</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>Выключить основной свет</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>Включить основной и настроить</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>Включить основной с переливом</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Включить свет</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Выключить свет</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>Включить и настроить</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>Включить с переливом</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>действие</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Изменить</translation>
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
        <translation>Редактирование сцены</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>Сначала выберите устройство</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Шаблон</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>Удалить сцену</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>Восстановить исходные</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>Добавить в избранное «Главной»</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>Выберите устройства</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>Выбрано устройств</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>Имя сцены не может быть пустым</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>Сцена с таким именем уже есть</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     Выберите хотя бы одно устройство и задайте эффекты сцены.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>Не удалось сохранить сцену, повторите попытку.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>Сцена сохранена</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>Сцена создана</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>Сцена создана и добавлена в избранное «Главной»</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>Удалить эту сцену?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>Не удалось удалить сцену</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>Сцена удалена</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>Создать по шаблону</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>Вы ещё не добавили ни одной сцены</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Добавить сцену</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Частые сцены</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>Все сцены</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>Дыхание</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>Цветение</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>Схождение</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>Спектр</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>Дыхание</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>Цветение</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>Схождение</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>Режим ритма</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>Цвет ритма</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>Остановить: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>Нет ламп, привязанных к режиму «</translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation>»</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Сначала настройте функцию.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Музыка</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>Чувствительность: </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>Плавно</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Стандарт</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>Интенсивно</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>Сторонние платформы</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>Сотрудничество Tavrimel Hub со сторонними игровыми платформами позволяет синхронизировать свет с определёнными действиями в популярных играх, создавая эпическую игровую атмосферу и потрясающее освещение в вашей игровой комнате.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>Запустить</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Настроить</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Не подключено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>Все игры</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Установленные</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>Введите название игры</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>Установлено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf — популярный игровой помощник, который поддерживает многие известные игры, например lol, csgo и dota2. С Overwolf игроки могут связать умные светильники Tavrimel с игрой и получить интерактивное освещение. Плагин Tavrimel Hub позволяет настроить любимые световые эффекты для разных игровых событий и сделать игру ещё более захватывающей.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>Как подключить Overwolf?</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>Подключение Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>Сменить режим</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>Просмотр</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>Введите название события</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выбрать все</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>О зонах</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>Четыре зоны по порядку соответствуют четырём точкам в Razer Synapse</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma — одна из самых известных систем подсветки для игровых устройств: она поддерживает тысячи устройств более чем 50 партнёров. В приложении Razer Synapse можно настроить подсветку устройства. Включив «Razer Chroma» в Tavrimel Hub, вы сможете управлять светом устройства Tavrimel из Razer Synapse или синхронизировать его с устройствами Razer Chroma.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>Как подключиться к Razer Chroma?</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. Установите приложение Tavrimel на телефон, добавьте в него устройство и включите управление по локальной сети на странице настроек устройства.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. Подключите компьютер и устройство к одной локальной сети.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Включите связь с Chroma в Tavrimel Hub и выберите светильники для неё.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Установите и запустите Razer Synapse, включите «CHROMA CONNECT» и настройте подсветку, чтобы начать.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>Подключение к Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Скачать Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>Устройства будут распределены по четырём зонам, и Razer Chroma будет работать по этой настройке</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>Зона </translation>
    </message>
    <message>
        <source>区域</source>
        <comment>after the zone names</comment>
        <translation>.</translation>
    </message>
    <message>
        <source>,</source>
        <translation>, </translation>
    </message>
    <message>
        <source>已经设备添加至</source>
        <translation>Добавлено в зону </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>Выделите сегменты рамкой и перетащите их в зону Chroma слева</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>Звуковой выход не найден</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>Сейчас нет связи со светильниками, изменение не сохранено</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>Повреждённый файл сохранён как %1. На его месте пока ничего не сохранено: не удалось записать новый файл.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>Не удалось прочитать ваши лампы. Повреждённый файл сохранён как %1: добавьте лампы заново.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>Отметку о том, что вы уже предупреждены, не удалось записать в %1, поэтому она записана в %2.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>Более ранние повреждённые файлы сохранены как %1.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>Отметку о том, что вы уже предупреждены, не удалось записать ни в %1, ни в %2, поэтому при следующем запуске вы будете предупреждены снова.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>подключения к службе светильников</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>поиска светильников в сети</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub не может использовать порт %1 %2, который нужен ему для %3: его занимает другой пользователь этого компьютера (uid %4). Запускать Tavrimel Hub одновременно может только один пользователь компьютера. Tavrimel Hub продолжит работу сам, как только порт освободится.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub не может использовать порт %1 %2, который нужен ему для %3: порт занят другой программой. Tavrimel Hub продолжит работу сам, как только порт освободится.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>Не удалось прочитать часть ваших настроек. Повреждённый файл сохранён как %1.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>Не удалось прочитать часть ваших настроек из %1. Файл остаётся как есть, поверх него ничего не сохраняется.</translation>
    </message>
</context>
</TS>
