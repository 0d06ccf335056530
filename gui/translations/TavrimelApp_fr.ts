<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>Vérifiez les points suivants dans l&apos;ordre</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>Vérifiez que l&apos;appareil est correctement alimenté</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>Vérifiez que l&apos;appareil a rejoint le réseau via l&apos;application Tavrimel et que son réseau fonctionne</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>Vérifiez que l&apos;ordinateur et l&apos;appareil sont sur le même réseau</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Vérifiez que le mode réseau local est activé dans l&apos;application Tavrimel</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>Vérifiez que l&apos;appareil dispose du dernier micrologiciel</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>Si l&apos;appareil reste introuvable, vérifiez si un antivirus est actif ; si c&apos;est le cas, fermez-le, redémarrez ce programme et réessayez</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AppDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Boîte de dialogue</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Titre</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppEditDialog</name>
    <message>
        <source>预览</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>是否保存已修改内容？</source>
        <translation>Enregistrer les modifications ?</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivMessageBox</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDaemonConnectRunMgr</name>
    <message>
        <source>The light name cannot be empty</source>
        <translation>Le nom de la lampe ne peut pas être vide</translation>
    </message>
    <message>
        <source>The length of light name must be less than 100</source>
        <translation>Le nom de la lampe doit comporter moins de 100 caractères</translation>
    </message>
    <message>
        <source>set light name succeed</source>
        <translation>Nom de la lampe modifié</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelDeviceAppInfo</name>
    <message>
        <source>off-line</source>
        <translation>hors ligne</translation>
    </message>
    <message>
        <source>已关闭</source>
        <translation>Éteinte</translation>
    </message>
    <message>
        <source>已开启</source>
        <translation>Allumée</translation>
    </message>
    <message>
        <source>Back Light</source>
        <translation>Lumière de fond</translation>
    </message>
    <message>
        <source>Main Light</source>
        <translation>Lumière principale</translation>
    </message>
    <message>
        <source>add light succeed</source>
        <translation>Lampe ajoutée</translation>
    </message>
    <message>
        <source>remove light succeed</source>
        <translation>Lampe supprimée</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDeviceRunMgrPage</name>
    <message>
        <source>My Lights</source>
        <translation>Mes lumières</translation>
    </message>
    <message>
        <source>Add Lights</source>
        <translation>Ajouter des lumières</translation>
    </message>
    <message>
        <source>You haven&apos;t added any light yet</source>
        <translation>Vous n&apos;avez encore ajouté aucune lumière</translation>
    </message>
    <message>
        <source>Add Light</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceShortcutCtrl</name>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicePowerSwitchCtrl</name>
    <message>
        <source>开关</source>
        <translation>Allumage</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelActionInfoEditSlider</name>
    <message>
        <source>UnChecked</source>
        <translation>Non sélectionné</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Sélectionné</translation>
    </message>
    <message>
        <source>Unchecked</source>
        <translation>Non sélectionné</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelBrightInfoEditSlider</name>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorTempratureInfoEditSlider</name>
    <message>
        <source>Color Temprature</source>
        <translation>Température de couleur</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelColorRgbInfoEditSlider</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>flowing</source>
        <translation>en flux</translation>
    </message>
    <message>
        <source>effect mode</source>
        <translation>mode effet</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverItem</name>
    <message>
        <source>click to add the light</source>
        <translation>Cliquez pour ajouter</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceDiscoverDialog</name>
    <message>
        <source>扫描附近设备...</source>
        <translation>Recherche des lumières à proximité...</translation>
    </message>
    <message>
        <source>没有找到我的设备？</source>
        <translation>Vous ne trouvez pas votre lumière ?</translation>
    </message>
    <message>
        <source>Add All</source>
        <translation>Tout ajouter</translation>
    </message>
    <message>
        <source>暂未发现可用设备</source>
        <translation>Aucune lumière trouvée pour l&apos;instant</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Saisissez l&apos;adresse IP de la lumière :</translation>
    </message>
    <message>
        <source>Discover</source>
        <translation>Rechercher</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceEditDialog</name>
    <message>
        <source>更多信息</source>
        <translation>Plus d&apos;informations</translation>
    </message>
    <message>
        <source>删除设备</source>
        <translation>Supprimer la lumière</translation>
    </message>
    <message>
        <source>Repair Device</source>
        <translation>Réparer la lumière</translation>
    </message>
    <message>
        <source>Light Model: </source>
        <translation>Modèle : </translation>
    </message>
    <message>
        <source>IP Address : </source>
        <translation>Adresse IP : </translation>
    </message>
    <message>
        <source>Are you sure to delete the device?</source>
        <translation>Voulez-vous vraiment supprimer cette lumière ?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Please input the IP address of the device:</source>
        <translation>Saisissez l&apos;adresse IP de la lumière :</translation>
    </message>
    <message>
        <source>Reapir</source>
        <translation>Réparer</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentRectSelectMenu</name>
    <message>
        <source>清空</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceStripStartPointItem</name>
    <message>
        <source>灯带起始端</source>
        <translation>Début du ruban</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceTesselItem</name>
    <message>
        <source>起始端</source>
        <translation>Début</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinMainLightSelectView</name>
    <message>
        <source>主光源</source>
        <translation>Lumière principale</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinBackLightSelectView</name>
    <message>
        <source>背光源</source>
        <translation>Lumière arrière</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivPelinStandLightSelectView</name>
    <message>
        <source>底光源</source>
        <translation>Lumière du socle</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDevicesSelectPage</name>
    <message>
        <source>执行设备</source>
        <translation>Lumières</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceLightToolTip</name>
    <message>
        <source>No more reminders</source>
        <translation>Ne plus me le rappeler</translation>
    </message>
    <message>
        <source>Main Lamp</source>
        <translation>Lampe principale</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Lampe auxiliaire</translation>
    </message>
    <message>
        <source>The main lamp with the key is turned on, and the auxiliary lamp is not turned on the key</source>
        <translation>La lampe principale porte le bouton d&apos;allumage ; la lampe auxiliaire n&apos;en a pas.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivDeviceSegmentSelectCtrl</name>
    <message>
        <source>Main Lamp</source>
        <translation>Lampe principale</translation>
    </message>
    <message>
        <source>Auxiliary Lamp</source>
        <translation>Lampe auxiliaire</translation>
    </message>
    <message>
        <source>未配置</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>请先配置拾色区域</source>
        <translation>Configurez d&apos;abord la zone de capture des couleurs</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Compris</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>color flow</source>
        <translation>Couleur automatique</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Allumer</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Éteindre</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Scène</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEventTransfer</name>
    <message>
        <source>配置文件(*kivog)</source>
        <translation>Fichier de configuration (*kivog)</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Exporter le fichier</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Exportation réussie</translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Échec de l&apos;exportation</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Sélectionner le fichier</translation>
    </message>
    <message>
        <source>文件导入失败，请检查后重试</source>
        <translation>Échec de l&apos;importation du fichier, vérifiez-le et réessayez</translation>
    </message>
    <message>
        <source>游戏不匹配，导入失败，请检查后重试</source>
        <translation>Le fichier ne peut pas être importé car le jeu ne correspond pas. Vérifiez-le et réessayez</translation>
    </message>
    <message>
        <source>导入成功</source>
        <translation>Importation réussie</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppShellDialogs</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Un problème est survenu</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Redémarrer le programme peut le résoudre.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Redémarrer</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppRunMgr</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>尚未关联</source>
        <translation>Aucune lampe n&apos;est associée à </translation>
    </message>
    <message>
        <source>相关设备</source>
        <translation> pour l&apos;instant</translation>
    </message>
    <message>
        <source>，请先完成功能配置。</source>
        <translation>. Veuillez d&apos;abord configurer la fonction.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Configurer</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivShortcutMenuButton</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Écran</translation>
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
        <translation>Démarrage automatique</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppSplashScreen</name>
    <message>
        <source>正在加载...</source>
        <translation>Chargement...</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::MainWindowNavigator</name>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scènes</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Tiers</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppHomePage</name>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Scènes favorites</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
</TS>
