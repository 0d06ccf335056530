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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>Tus cambios en las luces no se pudieron guardar en %1: el disco está lleno o no se puede escribir. Se guardarán en cuanto se pueda escribir de nuevo y se perderán si la suite se detiene antes.</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>Preguntas frecuentes</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>Actualización de software</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>Acerca de Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Pantalla</translation>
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
        <translation>Escena</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Terceros</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Escena</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>No se pudieron leer tus escenas. El archivo dañado se guardó como %1.</translation>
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
<context>
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>Acerca de Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>Sitio web:</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel fabrica luces inteligentes para el hogar y el escritorio.
Con Tavrimel Hub controlas desde tu ordenador todas las luces de tu red.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>Atención al cliente:</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>Consultas comerciales:</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Se ha producido un problema</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Reiniciar el programa puede solucionarlo.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>Exportar registros</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exportando...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Exportación completada</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Mostrar en la carpeta</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Guardar como</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>Archivos zip (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>¿Qué hago si no se encuentra ninguna luz?</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>Comprueba que el control LAN de la luz esté activado.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>Una luz añadida está desconectada. ¿Cómo lo soluciono?</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>Comprueba que la luz tenga corriente;</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>Comprueba que el ordenador y la luz estén en la misma red;</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>Comprueba que la red de la luz funcione.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>¿Con qué luces funciona Tavrimel Hub?</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>Visita el sitio de </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation> para ver la lista de luces compatibles.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>Más preguntas</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>Escanea el código QR de abajo para ver más respuestas.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>aún no está configurado. Configúralo primero.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Configurar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>Iniciar con el sistema</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>Tavrimel Hub se inicia solo al iniciar sesión en el ordenador.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>Iniciar una función al abrir</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>Iniciar en segundo plano</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>El programa se inicia en segundo plano sin abrir su ventana.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>Activar registro</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>El programa escribe archivos de registro.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>Para cambiar el idioma a</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>hay que reiniciar.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Para activar </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Para desactivar </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>el registro </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>Es la versión más reciente</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>Nueva versión:</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>Versión actual:</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>Actualizado</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>Sin comprobar: no hay dirección de actualización</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>Nueva versión:</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>Descargando la actualización...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>Actualizando</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>La actualización ha fallado. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>¿Detener la actualización?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Detener</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>La dirección de descarga de la actualización no es válida.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>El tamaño anunciado de la actualización, %1 bytes, no está entre 1 byte y %2 MB.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>No hay suficiente espacio libre en la carpeta de descargas: se necesitan %1 MB y hay %2 MB libres.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>No se puede escribir en la carpeta de descargas.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>No se pudo escribir la actualización en la carpeta de descargas.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>La descarga desde el servidor de actualizaciones no se completó.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>El archivo descargado no coincide con la actualización anunciada.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>Ningún foco está vinculado a </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> todavía</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Configure primero la función.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Configurar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Pantalla</translation>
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
        <translation>Iniciar con el sistema</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>Cargando...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Escenas</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Terceros</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Escenas favoritas</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>Mis luces</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>Añadir luces</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>Aún no has añadido ninguna luz</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>Añadir luz</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En línea</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>Encendido</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>No seleccionado</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Seleccionado</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>No seleccionado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>Temperatura de color</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>en flujo</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>modo efecto</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>Haz clic para añadir</translation>
    </message>
    <message>
        <source>not added</source>
        <translation>No añadida</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>Buscando luces cercanas...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>¿No encuentras tu luz?</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Añadir todas</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>Aún no se han encontrado luces</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminar</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Introduce la dirección IP de la luz:</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>Más luces de las que se muestran: se listan %1 de %2 luces encontradas</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>Más información</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>Eliminar luz</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>Reparar luz</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>Modelo: </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>Dirección IP: </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>¿Seguro que quieres eliminar esta luz?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Introduce la dirección IP de la luz:</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>Reparar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>Borrar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>Inicio de la tira</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>Inicio</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>Luz principal</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>Luz trasera</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>Luz de la base</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>Luces</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>No volver a recordar</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>Lámpara principal</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Lámpara auxiliar</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>La lámpara principal tiene el botón de encendido; la auxiliar no lo tiene.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>Lámpara principal</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Lámpara auxiliar</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>Sin configurar</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>Configure primero el área de captura de color</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Entendido</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Se ha producido un problema</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Reiniciar el programa puede solucionarlo.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>El archivo de configuración %1 está dañado y no se puede leer. Reinstala Tavrimel Hub o restaura el archivo desde una copia de seguridad y vuelve a iniciarlo.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub no puede usar %1: debe pertenecerle solo a usted, sin acceso para otros usuarios.

%2

Elimínelo o corríjalo, o asigne a XDG_RUNTIME_DIR una carpeta propia, y vuelva a iniciar Tavrimel Hub.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>Es un enlace simbólico.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>No es una carpeta.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>No es un archivo normal.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>Pertenece a otro usuario (uid %1).</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>Otros usuarios tienen acceso a él (modo %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>El sistema lo rechaza: %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub no puede leer su lista de servicios %1, así que %2 no puede ejecutarse como servicio.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>Por ahora Tavrimel Hub lo ejecuta por sí mismo; termina cuando termina Tavrimel Hub.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>La copia iniciada antes sigue en ejecución y se deja como está; si termina, Tavrimel Hub lo ejecuta por sí mismo.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>El archivo se deja como está. Repáralo o muévelo a otro lugar para que se cree una lista nueva y vuelve a iniciar Tavrimel Hub.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>Configure la posición y la resolución de la pantalla en el sistema operativo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>Cambiar de pantalla</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>Sin configurar</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>Configurado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>Esquema de zonas de captura de color</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>Tras añadir el dispositivo a una zona, cambiará según el color de la posición de pantalla que indicó</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>Velocidad</translation>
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
        <translation>Ya añadido a la zona </translation>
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
        <translation>Seleccione los segmentos y arrástrelos a una zona de la pantalla de la izquierda</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>Zona de color </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>Lenta</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>Velocidad: </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>Añadir dispositivo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Música</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Pantalla</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>Aplicando...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Aplicado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>Quitar de &quot;Inicio&quot;</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>Frecuente</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>Editar escena</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>Añadir a &quot;Inicio&quot;</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>&quot;Inicio&quot; admite como máximo 4 escenas</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>Aún no ha añadido ninguna escena</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Añadir escena</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>Editar icono de escena</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>Encender la luz ambiental</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>Apagar la luz ambiental</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>Encender la luz ambiental y ajustar</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>Encender la luz ambiental con flujo</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>Encender la luz principal</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>Apagar la luz principal</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>Encender la luz principal y ajustar</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>Encender la luz principal con flujo</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Encender la luz</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Apagar la luz</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>Encender y ajustar</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>Encender con flujo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>acción</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Editar</translation>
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
        <translation>Editar escena</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>Seleccione primero un dispositivo</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Plantilla</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>Eliminar escena</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>Restaurar valores iniciales</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>Añadir a favoritos de &quot;Inicio&quot;</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>Seleccione los dispositivos</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>Dispositivos seleccionados</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>El nombre de la escena no puede estar vacío</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>El nombre de la escena ya existe</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     Seleccione al menos un dispositivo y configure los efectos.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>No se pudo guardar la escena; inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>Escena guardada</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>Escena creada</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>Escena creada y añadida a favoritos de &quot;Inicio&quot;</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>¿Seguro que desea eliminar la escena?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>No se pudo eliminar la escena</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>Escena eliminada</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>Crear desde plantilla</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>Aún no ha añadido ninguna escena</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Añadir escena</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Escenas frecuentes</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>Todas las escenas</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>Espectro</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>Respirar</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>Floración</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>Convergencia</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>Espectro</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>Respiración</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>Floración</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>Convergencia</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>Modo de ritmo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>Color del ritmo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>Detener </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
    <message>
        <source>尚未关联</source>
        <translation>Ningún foco está vinculado a </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> todavía</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Configure primero la función.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>Sensibilidad: </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>Suave</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>Intenso</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>Plataformas de terceros</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>La colaboración entre Tavrimel Hub y las plataformas de juegos de terceros permite que tus luces se sincronicen con acciones concretas de los juegos más populares para crear una experiencia de juego épica y llevar una atmósfera de iluminación asombrosa a tu sala de juegos.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Configurar ahora</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>No conectado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>Todos los juegos</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Instalados</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>Introduce el nombre de un juego</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>Instalado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf es una herramienta de asistencia para juegos muy valorada que admite muchos juegos populares como lol, csgo y dota2. Con Overwolf, los jugadores pueden vincular las luces inteligentes Tavrimel al juego para disfrutar de una iluminación interactiva. También pueden usar el complemento de Tavrimel Hub para configurar sus efectos de luz favoritos para distintos eventos del juego y vivir una experiencia más inmersiva.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>¿Cómo vincular Overwolf?</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>Cómo vincular Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Descargar</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>Cambiar modo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>Vista previa</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>Introduce el nombre de un evento</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>Acerca de las zonas</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>Las cuatro zonas corresponden, en orden, a los cuatro puntos de Razer Synapse</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma es uno de los ecosistemas de iluminación más conocidos para dispositivos de juego y admite miles de dispositivos de más de 50 socios. Puedes usar la aplicación Razer Synapse para personalizar la iluminación de tu dispositivo. Al activar &quot;Razer Chroma&quot; en Tavrimel Hub, puedes controlar la luz de tu dispositivo Tavrimel desde Razer Synapse o sincronizarla con dispositivos Razer Chroma.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>¿Cómo conectar con Razer Chroma?</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. Descarga la app Tavrimel en tu teléfono, añade tu dispositivo y activa el control por LAN en la página de ajustes del dispositivo.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. Conecta el PC y el dispositivo a la misma red local.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Activa la vinculación con Chroma en Tavrimel Hub y elige los dispositivos que quieres vincular.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Descarga y abre Razer Synapse, activa &quot;CHROMA CONNECT&quot; y configura la iluminación para empezar.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>Cómo conectar con Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Descargar Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>Los dispositivos se asignarán a las cuatro zonas y Razer Chroma funcionará según esta configuración</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>Zona </translation>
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
        <translation>Añadido a la zona </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>Selecciona los segmentos y arrástralos a una zona Chroma de la izquierda</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>No se encontró ninguna salida de sonido</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>No se puede acceder a las luces ahora; el cambio no se ha guardado</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>El archivo dañado se guardó como %1. Todavía no se ha guardado nada en su lugar: no se pudo escribir el archivo nuevo.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>No se pudieron leer tus luces. El archivo dañado se guardó como %1: vuelve a añadir tus luces.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>No se pudo escribir en %1 la nota de que ya se te avisó, así que se escribió en %2.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>Los archivos dañados anteriores se conservaron como %1.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>No se pudo escribir en %1 ni en %2 la nota de que ya se te avisó, así que se te volverá a avisar en el próximo inicio.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>la conexión con su servicio de luces</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>buscar luces en la red</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub no puede usar el puerto %1 %2, que necesita para %3: otro usuario de este equipo (uid %4) lo ocupa. Solo un usuario de un equipo puede ejecutar Tavrimel Hub a la vez. Tavrimel Hub continúa por sí solo en cuanto el puerto quede libre.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub no puede usar el puerto %1 %2, que necesita para %3: otro programa está usando el puerto. Tavrimel Hub continúa por sí solo en cuanto el puerto quede libre.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>No se pudo leer parte de tu configuración. El archivo dañado se guardó como %1.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>No se pudo leer parte de tu configuración de %1. El archivo se queda como está y no se guarda nada encima.</translation>
    </message>
</context>
</TS>
