<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TavrimelApp</name>
    <message>
        <source>请依次检查</source>
        <translation>Vérifiez les points suivants dans l'ordre</translation>
    </message>
    <message>
        <source>请检查设备电源是否正常连接 </source>
        <translation>Vérifiez que l'appareil est correctement alimenté</translation>
    </message>
    <message>
        <source>请检查设备是否已经通过Tavrimel APP连入网络，设备所在网络是否通畅 </source>
        <translation>Vérifiez que l'appareil a rejoint le réseau via l'application Tavrimel et que son réseau fonctionne</translation>
    </message>
    <message>
        <source>请检查电脑和设备是否连接在同一个网络中  </source>
        <translation>Vérifiez que l'ordinateur et l'appareil sont sur le même réseau</translation>
    </message>
    <message>
        <source>请检查是否在Tavrimel App中开启了局域网模式  </source>
        <translation>Vérifiez que le mode réseau local est activé dans l'application Tavrimel</translation>
    </message>
    <message>
        <source>请检查设备固件版本是否为最新版本  </source>
        <translation>Vérifiez que l'appareil dispose du dernier micrologiciel</translation>
    </message>
    <message>
        <source>如果仍不能搜索到设备，请检查是否开启了杀毒软件，如果开启了杀毒软件，请在关闭杀毒软件后重启该软件再试 </source>
        <translation>Si l'appareil reste introuvable, vérifiez si un antivirus est actif ; si c'est le cas, fermez-le, redémarrez ce programme et réessayez</translation>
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
</TS>
