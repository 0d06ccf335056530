<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
    <message>
        <source>Your changes to the lights could not be saved in %1: the disk is full or cannot be written. They are saved once it can be written again, and lost if the suite stops before.</source>
        <translation>Vos modifications des lampes n’ont pas pu être enregistrées dans %1 : le disque est plein ou protégé en écriture. Elles seront enregistrées dès qu’il sera de nouveau accessible en écriture, et perdues si la suite s’arrête avant.</translation>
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
    <message>
        <source>TAVRIMEL</source>
        <translation>TAVRIMEL</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>FAQ</translation>
    </message>
    <message>
        <source>Configration</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Sofeware Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>About Tavrimel</source>
        <translation>À propos de Tavrimel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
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
    <message>
        <source>Scene Title</source>
        <translation>Scène</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Scène</translation>
    </message>
    <message>
        <source>Third Party</source>
        <translation>Tiers</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneRunMgr</name>
    <message>
        <source>Scene</source>
        <translation>Scène</translation>
    </message>
    <message>
        <source>Your scenes could not be read. The damaged file was kept as %1.</source>
        <translation>Vos scènes n&apos;ont pas pu être lues. Le fichier endommagé a été conservé sous %1.</translation>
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
    <name>TavrimelApp::KivAboutTabPage</name>
    <message>
        <source>About Tavrimel</source>
        <translation>À propos de Tavrimel</translation>
    </message>
    <message>
        <source>官方网址：</source>
        <translation>Site web :</translation>
    </message>
    <message>
        <source>Tavrimel makes smart lights for the home and the desk.
Tavrimel Hub lets you control every light on your network from your computer.</source>
        <translation>Tavrimel fabrique des éclairages intelligents pour la maison et le bureau.
Tavrimel Hub vous permet de piloter toutes les lampes de votre réseau depuis votre ordinateur.</translation>
    </message>
    <message>
        <source>Customer support:</source>
        <translation>Service client :</translation>
    </message>
    <message>
        <source>Business support:</source>
        <translation>Contact commercial :</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppCrashRptNoticeDialog</name>
    <message>
        <source>遇到了一些小问题</source>
        <translation>Un problème est survenu</translation>
    </message>
    <message>
        <source>您可以尝试重启软件解决。</source>
        <translation>Redémarrer le logiciel peut le résoudre.</translation>
    </message>
    <message>
        <source>重启软件</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>导出日志</source>
        <translation>Exporter les journaux</translation>
    </message>
    <message>
        <source>正在导出...</source>
        <translation>Exportation...</translation>
    </message>
    <message>
        <source>导出成功</source>
        <translation>Exportation terminée</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Afficher dans le dossier</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>压缩文件(*zip)</source>
        <translation>Fichiers zip (*.zip)</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivFaqTabPage</name>
    <message>
        <source>扫描不到设备时怎么办？</source>
        <translation>Que faire si aucune lampe n’est trouvée ?</translation>
    </message>
    <message>
        <source>请检查灯具的局域网控制功能是否打开。</source>
        <translation>Vérifiez que le contrôle LAN de la lampe est activé.</translation>
    </message>
    <message>
        <source>已添加的设备离线了，应该怎样排除问题？</source>
        <translation>Une lampe ajoutée est hors ligne. Comment y remédier ?</translation>
    </message>
    <message>
        <source>检查设备是否上电；</source>
        <translation>Vérifiez que la lampe est alimentée ;</translation>
    </message>
    <message>
        <source>检查电脑和设备是否在同一网络下；</source>
        <translation>Vérifiez que l’ordinateur et la lampe sont sur le même réseau ;</translation>
    </message>
    <message>
        <source>检查设备所在网络是否通畅。</source>
        <translation>Vérifiez que le réseau de la lampe fonctionne.</translation>
    </message>
    <message>
        <source>Tavrimel Hub支持与哪些设备联动？</source>
        <translation>Avec quelles lampes Tavrimel Hub fonctionne-t-il ?</translation>
    </message>
    <message>
        <source>欢迎访问</source>
        <translation>Consultez le site </translation>
    </message>
    <message>
        <source>Tavrimel Hub</source>
        <translation>Tavrimel Hub</translation>
    </message>
    <message>
        <source>网站查看已经支持的设备列表。</source>
        <translation> pour la liste des lampes prises en charge.</translation>
    </message>
    <message>
        <source>更多问题</source>
        <translation>Autres questions</translation>
    </message>
    <message>
        <source>更多问题请扫描下方二维码查看</source>
        <translation>Scannez le code QR ci-dessous pour plus de réponses.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionRadioButton</name>
    <message>
        <source>功能未配置，请先完成功能配置。</source>
        <translation>n’est pas encore configuré. Configurez-le d’abord.</translation>
    </message>
    <message>
        <source>去配置</source>
        <translation>Configurer</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOptionTabPage</name>
    <message>
        <source>开机自动运行</source>
        <translation>Lancer au démarrage</translation>
    </message>
    <message>
        <source>启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序</source>
        <translation>Tavrimel Hub se lance tout seul à l’ouverture de votre session.</translation>
    </message>
    <message>
        <source>软件启动后自动开启以下功能</source>
        <translation>Lancer une fonction au démarrage</translation>
    </message>
    <message>
        <source>后台免打扰运行</source>
        <translation>Démarrer discrètement en arrière-plan</translation>
    </message>
    <message>
        <source>开启此选型后，软件将在后台静默启动，不会弹出完整窗口</source>
        <translation>Le logiciel démarre en arrière-plan sans ouvrir sa fenêtre.</translation>
    </message>
    <message>
        <source>选择语言</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>启用日志</source>
        <translation>Activer la journalisation</translation>
    </message>
    <message>
        <source>启用此功能后，软件将输出打印日志文件。</source>
        <translation>Le logiciel écrit des fichiers journaux.</translation>
    </message>
    <message>
        <source>将语言切换至</source>
        <translation>Passer la langue en</translation>
    </message>
    <message>
        <source>需要重启软件。</source>
        <translation>nécessite un redémarrage.</translation>
    </message>
    <message>
        <source>重启</source>
        <translation>Redémarrer</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Activer </translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Désactiver </translation>
    </message>
    <message>
        <source>日志功能</source>
        <translation>la journalisation </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivUpdateTabPage</name>
    <message>
        <source>已是最新版本</source>
        <translation>C’est la dernière version</translation>
    </message>
    <message>
        <source>发现新版本：</source>
        <translation>Nouvelle version :</translation>
    </message>
    <message>
        <source>当前版本：</source>
        <translation>Version actuelle :</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>已是最新</source>
        <translation>À jour</translation>
    </message>
    <message>
        <source>Not checked: no update address set</source>
        <translation>Non vérifié : aucune adresse de mise à jour</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateDialog</name>
    <message>
        <source>发现新版本：</source>
        <translation>Nouvelle version :</translation>
    </message>
    <message>
        <source>正在下载软件更新...</source>
        <translation>Téléchargement de la mise à jour...</translation>
    </message>
    <message>
        <source>取消更新</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>立即更新</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>正在更新</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>软件更新失败，请重试。</source>
        <translation>La mise à jour a échoué. Réessayez.</translation>
    </message>
    <message>
        <source>是否停止新版本更新？</source>
        <translation>Arrêter la mise à jour ?</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Arrêter</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelAppUpdateFailure</name>
    <message>
        <source>The update&apos;s download address is not valid.</source>
        <translation>L’adresse de téléchargement de la mise à jour n’est pas valide.</translation>
    </message>
    <message>
        <source>The update&apos;s announced size, %1 bytes, is not between 1 byte and %2 MB.</source>
        <translation>La taille annoncée de la mise à jour, %1 octets, n’est pas comprise entre 1 octet et %2 Mo.</translation>
    </message>
    <message>
        <source>Not enough free space in the download folder: %1 MB needed, %2 MB free.</source>
        <translation>Espace libre insuffisant dans le dossier de téléchargement : %1 Mo nécessaires, %2 Mo libres.</translation>
    </message>
    <message>
        <source>The download folder cannot be written to.</source>
        <translation>Impossible d’écrire dans le dossier de téléchargement.</translation>
    </message>
    <message>
        <source>Writing the update to the download folder failed.</source>
        <translation>L’écriture de la mise à jour dans le dossier de téléchargement a échoué.</translation>
    </message>
    <message>
        <source>The download from the update server did not complete.</source>
        <translation>Le téléchargement depuis le serveur de mise à jour ne s’est pas terminé.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the announced update.</source>
        <translation>Le fichier téléchargé ne correspond pas à la mise à jour annoncée.</translation>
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
        <translation>Lancer au démarrage</translation>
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
    <message>
        <source>not added</source>
        <translation>Non ajoutée</translation>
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
    <message>
        <source>More lights than shown: %1 of %2 found lights are listed</source>
        <translation>Plus de lumières que celles affichées : %1 lumières listées sur %2 trouvées</translation>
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
    <message>
        <source>The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file from a backup, then start it again.</source>
        <translation>Le fichier de paramètres %1 est endommagé et ne peut pas être lu. Réinstallez Tavrimel Hub ou restaurez le fichier depuis une sauvegarde, puis relancez-le.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1: it must belong to you alone, with no access for other users.

%2

Remove or correct it, or set XDG_RUNTIME_DIR to a folder of your own, then start Tavrimel Hub again.</source>
        <translation>Tavrimel Hub ne peut pas utiliser %1 : il doit vous appartenir à vous seul, sans accès pour les autres utilisateurs.

%2

Supprimez-le ou corrigez-le, ou faites pointer XDG_RUNTIME_DIR vers un dossier à vous, puis relancez Tavrimel Hub.</translation>
    </message>
    <message>
        <source>It is a symbolic link.</source>
        <translation>C'est un lien symbolique.</translation>
    </message>
    <message>
        <source>It is not a folder.</source>
        <translation>Ce n'est pas un dossier.</translation>
    </message>
    <message>
        <source>It is not a plain file.</source>
        <translation>Ce n'est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>It belongs to another user (uid %1).</source>
        <translation>Il appartient à un autre utilisateur (uid %1).</translation>
    </message>
    <message>
        <source>Other users have access to it (mode %1).</source>
        <translation>D'autres utilisateurs y ont accès (mode %1).</translation>
    </message>
    <message>
        <source>The system refuses it: %1</source>
        <translation>Le système le refuse : %1</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.</source>
        <translation>Tavrimel Hub ne peut pas lire sa liste de services %1 : %2 ne peut donc pas fonctionner comme service.</translation>
    </message>
    <message>
        <source>Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.</source>
        <translation>Tavrimel Hub l’exécute lui-même pour l’instant ; il s’arrête quand Tavrimel Hub s’arrête.</translation>
    </message>
    <message>
        <source>The copy started before still runs and is left as it is; should it end, Tavrimel Hub runs it itself.</source>
        <translation>La copie lancée auparavant fonctionne toujours et reste telle quelle ; si elle s’arrête, Tavrimel Hub l’exécute lui-même.</translation>
    </message>
    <message>
        <source>The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then start Tavrimel Hub again.</source>
        <translation>Le fichier reste tel quel. Réparez-le, ou déplacez-le ailleurs pour qu’une nouvelle liste soit créée, puis relancez Tavrimel Hub.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectMenu</name>
    <message>
        <source>屏幕位置及分辨率请在操作系统中设置</source>
        <translation>Réglez la position et la résolution de l’écran dans le système d’exploitation</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::ScreenSelectButton</name>
    <message>
        <source>切换屏幕</source>
        <translation>Changer d’écran</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramItem</name>
    <message>
        <source>未配置</source>
        <translation>Non configuré</translation>
    </message>
    <message>
        <source>已配置</source>
        <translation>Configuré</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopRectDiagramFrame</name>
    <message>
        <source>屏幕拾色分区示意图</source>
        <translation>Schéma des zones de capture des couleurs</translation>
    </message>
    <message>
        <source>将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化</source>
        <translation>Une fois ajouté à une zone, l’appareil suit la couleur de l’emplacement de l’écran que vous avez choisi</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerSliderMenu</name>
    <message>
        <source>速率</source>
        <translation>Vitesse</translation>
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
        <translation>Déjà ajouté à la zone </translation>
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
        <translation>Sélectionnez les segments et faites-les glisser sur une zone de l’écran à gauche</translation>
    </message>
    <message>
        <source>拾色区域</source>
        <translation>Zone de couleur </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerEditDialog</name>
    <message>
        <source>较慢</source>
        <translation>Lente</translation>
    </message>
    <message>
        <source>适中</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>较快</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>速率：</source>
        <translation>Vitesse : </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerShortcutCtrl</name>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Add device first</source>
        <translation>Ajouter un appareil</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerShortcutCtrl</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Musique</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::DesktopCapturerShortcutCtrl</name>
    <message>
        <source>DesktopCapturer Title</source>
        <translation>Écran</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl</name>
    <message>
        <source>应用中...</source>
        <translation>Application...</translation>
    </message>
    <message>
        <source>应用成功</source>
        <translation>Appliquée</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_HomePage</name>
    <message>
        <source>从首页移除</source>
        <translation>Retirer de « Accueil »</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneShortcutCtrl_ManageArea</name>
    <message>
        <source>常用</source>
        <translation>Favori</translation>
    </message>
    <message>
        <source>编辑情景</source>
        <translation>Modifier la scène</translation>
    </message>
    <message>
        <source>添加至首页</source>
        <translation>Ajouter à « Accueil »</translation>
    </message>
    <message>
        <source>首页至多允许添加4个情景</source>
        <translation>« Accueil » accepte 4 scènes au plus</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelScenesHomePageDisplayArea</name>
    <message>
        <source>Default TavrimelScenesHomePageDisplay</source>
        <translation>Vous n&apos;avez ajouté aucune scène</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Ajouter une scène</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneLogoEditDialog</name>
    <message>
        <source>编辑情景图标</source>
        <translation>Modifier l&apos;icône de la scène</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamEditDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionParamInfoActionGroup</name>
    <message>
        <source>开氛围灯</source>
        <translation>Allumer l&apos;éclairage d&apos;ambiance</translation>
    </message>
    <message>
        <source>关氛围灯</source>
        <translation>Éteindre l&apos;éclairage d&apos;ambiance</translation>
    </message>
    <message>
        <source>开氛围灯并调光</source>
        <translation>Allumer l&apos;ambiance et régler</translation>
    </message>
    <message>
        <source>开氛围灯并流光</source>
        <translation>Allumer l&apos;ambiance en flux</translation>
    </message>
    <message>
        <source>开主灯</source>
        <translation>Allumer la lumière principale</translation>
    </message>
    <message>
        <source>关主灯</source>
        <translation>Éteindre la lumière principale</translation>
    </message>
    <message>
        <source>开主灯并调光</source>
        <translation>Allumer la principale et régler</translation>
    </message>
    <message>
        <source>开主灯并流光</source>
        <translation>Allumer la principale en flux</translation>
    </message>
    <message>
        <source>开灯</source>
        <translation>Allumer la lumière</translation>
    </message>
    <message>
        <source>关灯</source>
        <translation>Éteindre la lumière</translation>
    </message>
    <message>
        <source>开灯并调光</source>
        <translation>Allumer et régler</translation>
    </message>
    <message>
        <source>开灯并流光</source>
        <translation>Allumer en flux</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneActionInfoEditCtrl</name>
    <message>
        <source>执行动作</source>
        <translation>action</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>：</source>
        <translation> :</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneEditDialog</name>
    <message>
        <source>情景编辑</source>
        <translation>Modifier la scène</translation>
    </message>
    <message>
        <source>请先选择设备</source>
        <translation>Sélectionnez d&apos;abord un appareil</translation>
    </message>
    <message>
        <source>模板</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>删除情景</source>
        <translation>Supprimer la scène</translation>
    </message>
    <message>
        <source>恢复初始值</source>
        <translation>Rétablir les valeurs initiales</translation>
    </message>
    <message>
        <source>添加至“首页”常用情景中</source>
        <translation>Ajouter aux favoris de « Accueil »</translation>
    </message>
    <message>
        <source>选择执行设备</source>
        <translation>Sélectionnez les appareils</translation>
    </message>
    <message>
        <source>已选择设备数</source>
        <translation>Appareils sélectionnés</translation>
    </message>
    <message>
        <source>The scene name cannot be empty</source>
        <translation>Le nom de la scène ne peut pas être vide</translation>
    </message>
    <message>
        <source>The scene name is duplicate</source>
        <translation>Ce nom de scène existe déjà</translation>
    </message>
    <message>
        <source>     请至少选择一个设备，并设置情景效果。</source>
        <translation>     Sélectionnez au moins un appareil et réglez les effets.</translation>
    </message>
    <message>
        <source>情景保存失败,请重试。</source>
        <translation>Échec de l&apos;enregistrement de la scène, réessayez.</translation>
    </message>
    <message>
        <source>情景保存成功</source>
        <translation>Scène enregistrée</translation>
    </message>
    <message>
        <source>情景创建成功</source>
        <translation>Scène créée</translation>
    </message>
    <message>
        <source>情景创建成功，并已添加至首页</source>
        <translation>Scène créée et ajoutée aux favoris de « Accueil »</translation>
    </message>
    <message>
        <source>Are you sure to delete the scene?</source>
        <translation>Voulez-vous vraiment supprimer la scène ?</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>情景删除失败</source>
        <translation>Échec de la suppression de la scène</translation>
    </message>
    <message>
        <source>情景删除成功</source>
        <translation>Scène supprimée</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::TavrimelSceneModelListPage</name>
    <message>
        <source>根据模板新建</source>
        <translation>Créer depuis un modèle</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppScenePage</name>
    <message>
        <source>You haven&apos;t added any scene yet</source>
        <translation>Vous n&apos;avez encore ajouté aucune scène</translation>
    </message>
    <message>
        <source>Add Scene</source>
        <translation>Ajouter une scène</translation>
    </message>
    <message>
        <source>常用情景</source>
        <translation>Scènes favorites</translation>
    </message>
    <message>
        <source>全部情景</source>
        <translation>Toutes les scènes</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectCtrl</name>
    <message>
        <source>频谱</source>
        <translation>Spectre</translation>
    </message>
    <message>
        <source>呼吸</source>
        <translation>Respiration</translation>
    </message>
    <message>
        <source>绽放</source>
        <translation>Éclosion</translation>
    </message>
    <message>
        <source>汇聚</source>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>频谱模式</source>
        <translation>Spectre</translation>
    </message>
    <message>
        <source>呼吸模式</source>
        <translation>Respiration</translation>
    </message>
    <message>
        <source>绽放模式</source>
        <translation>Éclosion</translation>
    </message>
    <message>
        <source>汇聚模式</source>
        <translation>Convergence</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerModeSelectPage</name>
    <message>
        <source>律动模式</source>
        <translation>Mode rythmique</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::AudioCapturerRgbSelectPage</name>
    <message>
        <source>律动颜色</source>
        <translation>Couleur rythmique</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerPlayingCover</name>
    <message>
        <source>停止</source>
        <translation>Arrêter </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::CapturerEditPlayingCover</name>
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
</context>
<context>
    <name>TavrimelApp::AudioCapturerEditDialog</name>
    <message>
        <source>AudioCapturer Title</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>灵敏度：</source>
        <translation>Sensibilité : </translation>
    </message>
    <message>
        <source>舒缓</source>
        <translation>Apaisant</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>激烈</source>
        <translation>Intense</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppThirdPartyPage</name>
    <message>
        <source>三方平台</source>
        <translation>Plateformes tierces</translation>
    </message>
    <message>
        <source>The cooperation between Tavrimel Hub and the third-party game platform allows your lights to be synchronized with specific actions in mainstream games to create an epic game experience and bring an amazing lighting atmosphere to your game room.</source>
        <translation>La coopération entre Tavrimel Hub et les plateformes de jeux tierces permet à vos lumières de se synchroniser avec des actions précises des jeux populaires, pour une expérience de jeu épique et une ambiance lumineuse étonnante dans votre salle de jeu.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivThirdPartyShortcut</name>
    <message>
        <source>Play</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Configurer</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Non connecté</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionTitleFrame</name>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameFilterFrame</name>
    <message>
        <source>All Games</source>
        <translation>Tous les jeux</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installés</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Enter A Game Name</source>
        <translation>Saisissez le nom d&apos;un jeu</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameShortcut</name>
    <message>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfOptionFrame</name>
    <message>
        <source>Overwolf was built to unite in-game creators everywhere. Made for creators by creators.</source>
        <translation>Overwolf est un assistant de jeu très apprécié qui prend en charge de nombreux jeux populaires comme lol, csgo et dota2. Grâce à Overwolf, les joueurs peuvent relier les lumières connectées Tavrimel au jeu pour un éclairage interactif. Ils peuvent aussi utiliser le plug-in Tavrimel Hub pour configurer leurs effets lumineux préférés pour différents événements du jeu et rendre leur expérience encore plus immersive.</translation>
    </message>
    <message>
        <source>如何链接Overwolf？</source>
        <translation>Comment relier Overwolf ?</translation>
    </message>
    <message>
        <source>如何链接Overwolf</source>
        <translation>Relier Overwolf</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfModeSelectDialog</name>
    <message>
        <source>Toggle Mode</source>
        <translation>Changer de mode</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfEventSelectCtrl</name>
    <message>
        <source>预览</source>
        <translation>Aperçu</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivOverwolfGameEditDialog</name>
    <message>
        <source>import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Enter A Event Name</source>
        <translation>Saisissez le nom d&apos;un événement</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaToolTip</name>
    <message>
        <source>分区介绍</source>
        <translation>À propos des zones</translation>
    </message>
    <message>
        <source>此处的四个分区，按照顺序分别对应Razer Synapse中的四个点</source>
        <translation>Les quatre zones correspondent, dans l&apos;ordre, aux quatre points de Razer Synapse</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaOptionFrame</name>
    <message>
        <source>Razer Chroma Description</source>
        <translation>Razer Chroma est l&apos;un des écosystèmes d&apos;éclairage les plus connus pour les périphériques de jeu et prend en charge des milliers d&apos;appareils de plus de 50 partenaires. L&apos;application Razer Synapse permet de personnaliser l&apos;éclairage de votre appareil. En activant « Razer Chroma » dans Tavrimel Hub, vous pouvez piloter l&apos;éclairage de votre appareil Tavrimel depuis Razer Synapse ou le synchroniser avec vos appareils Razer Chroma.</translation>
    </message>
    <message>
        <source>如何链接Razer Chroma？</source>
        <translation>Comment se connecter à Razer Chroma ?</translation>
    </message>
    <message>
        <source>1. 手机下载Tavrimel APP，将设备添加至Tavrimel APP中，在Tavrimel APP设备设置页中打开局域网控制。</source>
        <translation>1. Téléchargez l&apos;application Tavrimel sur votre téléphone, ajoutez-y votre appareil et activez le contrôle LAN dans la page de réglages de l&apos;appareil.</translation>
    </message>
    <message>
        <source>2. 将电脑和设备连接在同一局域网下。</source>
        <translation>2. Connectez le PC et l&apos;appareil au même réseau local.</translation>
    </message>
    <message>
        <source>3. 在Tavrimel Hub应用中启用Chroma联动，选择想要联动的灯光设备。</source>
        <translation>3. Activez la liaison Chroma dans Tavrimel Hub et choisissez les appareils à relier.</translation>
    </message>
    <message>
        <source>4. 下载并启动Razer synapse应用，打开“幻彩互联（CHROMA CONNECT）”开关，配置灯光即可开始游戏灯效联动。</source>
        <translation>4. Téléchargez et lancez Razer Synapse, activez « CHROMA CONNECT » et configurez l&apos;éclairage pour commencer.</translation>
    </message>
    <message>
        <source>如何链接Razer</source>
        <translation>Se connecter à Razer</translation>
    </message>
    <message>
        <source>下载 Razer Synapse</source>
        <translation>Télécharger Razer Synapse</translation>
    </message>
    <message>
        <source>设备将映射到四个分区当中，Razer Chroma将会遵循此设定工作</source>
        <translation>Les appareils seront répartis dans les quatre zones et Razer Chroma suivra ce réglage</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDeviceSelectCtrl</name>
    <message>
        <source>区域</source>
        <translation>Zone </translation>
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
        <translation>Ajouté à la zone </translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivChromaDevicesSelectPage</name>
    <message>
        <source>框选后拖拽分段至左侧Chroma分区</source>
        <translation>Sélectionnez des segments et faites-les glisser vers une zone Chroma à gauche</translation>
    </message>
</context>
<context>
    <name>SoundSourceWatcher</name>
    <message>
        <source>No sound output found</source>
        <translation>Aucune sortie audio trouvée</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivCtrlFlagEditDialog</name>
    <message>
        <source>The lights cannot be reached now, the change is not saved</source>
        <translation>Les lumières sont injoignables pour le moment, la modification n&apos;est pas enregistrée</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedFileNotice</name>
    <message>
        <source>The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be written.</source>
        <translation>Le fichier endommagé a été conservé sous %1. Rien n&apos;a encore été enregistré à sa place : le nouveau fichier n&apos;a pas pu être écrit.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppDamagedLightCacheNotice</name>
    <message>
        <source>Your lights could not be read. The damaged file was kept as %1: add your lights again.</source>
        <translation>Vos lumières n&apos;ont pas pu être lues. Le fichier endommagé a été conservé sous %1 : ajoutez à nouveau vos lumières.</translation>
    </message>
    <message>
        <source>The program could not note in %1 that it told you this, so it noted it in %2.</source>
        <translation>La note indiquant que vous avez été prévenu n&apos;a pas pu être écrite dans %1 ; elle a donc été écrite dans %2.</translation>
    </message>
    <message>
        <source>Earlier damaged files were kept as %1.</source>
        <translation>Des fichiers endommagés plus anciens ont été conservés sous %1.</translation>
    </message>
    <message>
        <source>The program could not note in %1 or in %2 that it told you this, so it will tell you again at the next start.</source>
        <translation>La note indiquant que vous avez été prévenu n&apos;a pu être écrite ni dans %1 ni dans %2 : vous serez donc prévenu à nouveau au prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppPortCheck</name>
    <message>
        <source>the connection to its light service</source>
        <translation>la connexion à son service d&apos;éclairage</translation>
    </message>
    <message>
        <source>finding lights on the network</source>
        <translation>la recherche des lampes sur le réseau</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of this computer (uid %4) holds it. Only one user of a computer can run Tavrimel Hub at a time. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub ne peut pas utiliser le port %1 %2, dont il a besoin pour %3 : un autre utilisateur de cet ordinateur (uid %4) l&apos;occupe. Un seul utilisateur d&apos;un ordinateur peut exécuter Tavrimel Hub à la fois. Tavrimel Hub reprend de lui-même dès que le port est libre.</translation>
    </message>
    <message>
        <source>Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in use by another program. Tavrimel Hub goes on by itself once the port is free.</source>
        <translation>Tavrimel Hub ne peut pas utiliser le port %1 %2, dont il a besoin pour %3 : le port est utilisé par un autre programme. Tavrimel Hub reprend de lui-même dès que le port est libre.</translation>
    </message>
</context>
<context>
    <name>TavrimelApp::KivAppRunOptionCache</name>
    <message>
        <source>Some of your settings could not be read. The damaged file was kept as %1.</source>
        <translation>Certains de vos paramètres n&apos;ont pas pu être lus. Le fichier endommagé a été conservé sous %1.</translation>
    </message>
    <message>
        <source>Some of your settings could not be read from %1. The file stays as it is, and nothing is saved over it.</source>
        <translation>Certains de vos paramètres n&apos;ont pas pu être lus depuis %1. Le fichier reste tel quel et rien n&apos;est enregistré par-dessus.</translation>
    </message>
</context>
</TS>
