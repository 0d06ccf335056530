<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>El nombre de la luz no puede estar vacío</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>El nombre de la luz debe tener menos de 100 caracteres</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>Nombre de la luz cambiado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>sin conexión</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Apagada</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>Encendida</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Luz de fondo</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Luz principal</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>Luz añadida</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>Luz eliminada</translation>
    </message>
</context>
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>Compruebe lo siguiente por orden</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>Compruebe que el dispositivo está bien conectado a la corriente</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>Compruebe que el dispositivo se ha conectado a la red con la app Tavrimel y que su red funciona</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>Compruebe que el ordenador y el dispositivo están en la misma red</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Compruebe que el modo LAN está activado en la app Tavrimel</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>Compruebe que el dispositivo tiene el firmware más reciente</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>Si aún no se encuentra el dispositivo, compruebe si hay un antivirus activo; si lo hay, ciérrelo, reinicie este programa e inténtelo de nuevo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Título</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>¿Guardar los cambios?</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Color automático</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Encender</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Apagar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>Archivo de configuración (*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Exportar archivo</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Exportado correctamente</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Error al exportar</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Seleccionar el archivo</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>No se pudo importar el archivo; compruébelo e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>No se puede importar el archivo porque el juego no coincide. Compruébelo e inténtelo de nuevo</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Importado correctamente</translation>
    </message>
</context>
</TS>
