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
</TS>
