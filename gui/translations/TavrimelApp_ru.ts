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
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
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
</TS>
