<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>Build number</source>
        <translation>构建号</translation>
    </message>
    <message>
        <source>Build time</source>
        <translation>构建时间</translation>
    </message>
    <message>
        <source>License</source>
        <translation>许可</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Third Party License Agreement</source>
        <translation>第三方许可协议</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>No program on this system opens %1.</source>
        <translation>本系统没有能打开 %1 的程序。</translation>
    </message>
</context>
<context>
    <name>CCabinetLibraryControl</name>
    <message>
        <source>Luminance</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>HorizontalPixels</source>
        <translation>水平像素数</translation>
    </message>
    <message>
        <source>VerticalPixels</source>
        <translation>垂直像素数</translation>
    </message>
    <message>
        <source>HorizontalLDMs</source>
        <translation>水平模组数</translation>
    </message>
    <message>
        <source>VerticalLDMs</source>
        <translation>垂直模组数</translation>
    </message>
    <message>
        <source>HorizontalLDMs x VerticalLDMs</source>
        <translation>模组总数</translation>
    </message>
</context>
<context>
    <name>CCabinetLibraryDialog</name>
    <message>
        <source>Cabinet library</source>
        <translation>箱体库</translation>
    </message>
    <message>
        <source>Manage packs</source>
        <translation>管理箱体包</translation>
    </message>
    <message>
        <source>Source pack</source>
        <translation>来源箱体包</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>CCabinetTreeView</name>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>版本</translation>
    </message>
</context>
<context>
    <name>CCaliDataListHeader</name>
    <message>
        <source>Module S/N</source>
        <translation>模组 S/N</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>箱体 S/N</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>网口</translation>
    </message>
    <message>
        <source>String pos</source>
        <translation>串位置</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Calibration File</source>
        <translation>校正文件</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Click to locate the module where the calibration data write failed</source>
        <translation>单击可定位到校正数据写入失败的模组</translation>
    </message>
    <message>
        <source>Click to locate the cabinet where the calibration data write failed</source>
        <translation>单击可定位到校正数据写入失败的箱体</translation>
    </message>
</context>
<context>
    <name>CCaliDataListView</name>
    <message>
        <source>Not found</source>
        <translation>未匹配到校正文件</translation>
    </message>
    <message>
        <source>Double-layer calibration not supported</source>
        <translation>该箱体不支持双层校正</translation>
    </message>
    <message>
        <source>XM not supported</source>
        <translation>该箱体不支持XM</translation>
    </message>
    <message>
        <source>FCCL not supported</source>
        <translation>该箱体不支持FCCL</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>CCaliFailureText</name>
    <message>
        <source>The file is cut short or damaged: its coefficients do not load.</source>
        <translation>文件被截断或已损坏：无法载入其中的校正系数。</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>The file is not of the size of its cabinet or module: nothing was written.</source>
        <translation>文件尺寸与其箱体或模组的尺寸不符：未写入任何数据。</translation>
    </message>
    <message>
        <source>The file gives a size no receiving card or module can have: nothing was written.</source>
        <translation>文件给出的尺寸不可能属于任何接收卡或模组：未写入任何数据。</translation>
    </message>
    <message>
        <source>The receiving card does not hold the file: rows of it read back different, also after they were sent again.</source>
        <translation>接收卡中的数据与文件不符：有些行回读后与文件不同，重新发送后仍然不同。</translation>
    </message>
    <message>
        <source>The file holds %1 x %2 pixels, the module %3 x %4: nothing was written to the receiving card&apos;s modules.</source>
        <translation>文件为 %1 x %2 像素，模组为 %3 x %4：未向该接收卡的模组写入任何数据。</translation>
    </message>
    <message>
        <source>The file holds %1 x %2 pixels, the cabinet %3 x %4: nothing was written to it.</source>
        <translation>文件为 %1 x %2 像素，箱体为 %3 x %4：未向该箱体写入任何数据。</translation>
    </message>
    <message>
        <source>The file gives %1 x %2 pixels, a size no receiving card or module can have: nothing was written.</source>
        <translation>文件给出的尺寸为 %1 x %2 像素，不可能属于任何接收卡或模组：未写入任何数据。</translation>
    </message>
    <message>
        <source>The file of another module of this receiving card is not of its module&apos;s size: nothing was written to the card&apos;s modules.</source>
        <translation>该接收卡另一模组的文件尺寸与其模组不符：未向该接收卡的模组写入任何数据。</translation>
    </message>
    <message>
        <source>No calibration data on the module.</source>
        <translation>模组中没有校正数据。</translation>
    </message>
    <message>
        <source>No calibration data on the receiving card.</source>
        <translation>接收卡中没有校正数据。</translation>
    </message>
    <message>
        <source>The calibration data read from the module keeps failing its checks: the module holds no valid data, or its answers are lost or damaged on the way.</source>
        <translation>从模组回读的校正数据多次未通过校验：模组中没有有效数据，或其应答在传输中丢失或损坏。</translation>
    </message>
    <message>
        <source>The calibration data read from the cabinet fails its check.</source>
        <translation>从箱体读取的校正数据未通过校验。</translation>
    </message>
    <message>
        <source>The receiving card reports no such module.</source>
        <translation>接收卡上没有该模组。</translation>
    </message>
    <message>
        <source>The receiving card is no longer in the card list.</source>
        <translation>接收卡已不在接收卡列表中。</translation>
    </message>
    <message>
        <source>The receiving card does not answer.</source>
        <translation>接收卡无应答。</translation>
    </message>
    <message>
        <source>The processor does not answer.</source>
        <translation>主控无应答。</translation>
    </message>
    <message>
        <source>The network adapter of the receiving cards is gone or cannot be used.</source>
        <translation>接收卡所在的网卡已不存在或无法使用。</translation>
    </message>
    <message>
        <source>Error code 0x%1.</source>
        <translation>错误码 0x%1。</translation>
    </message>
    <message>
        <source>The serial number cannot be used as a file name.</source>
        <translation>该序列号不能用作文件名。</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>无法读取：%1</translation>
    </message>
    <message>
        <source>%1 cannot be read: it cannot be opened, or it is no calibration file or is damaged.</source>
        <translation>无法读取 %1：文件无法打开，或不是校正系数文件，或已损坏。</translation>
    </message>
    <message>
        <source>The receiving card leaves reads unanswered: requests or answers are lost on the way, or the answers come too late.</source>
        <translation>接收卡有读取未应答：请求或应答在传输中丢失，或应答来得太迟。</translation>
    </message>
    <message>
        <source>The module does not hold the file: rows of it read back different, also after the file was sent again.</source>
        <translation>模组中的数据与文件不符：有些行回读后与文件不同，重新发送文件后仍然不同。</translation>
    </message>
</context>
<context>
    <name>CCanvasControl</name>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
</context>
<context>
    <name>CChromaMeasureDlg</name>
    <message>
        <source>Measuring colors...</source>
        <translation>色度计测量...</translation>
    </message>
    <message>
        <source>Supported colorimeter: Konica Minolta CS-2000, Photo Research PR-655.</source>
        <translation>当前支持的设备类型：柯尼卡美能达CS-2000，Photo Research PR-655。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Failed to connect a colorimeter.</source>
        <translation>色度计连接失败。</translation>
    </message>
    <message>
        <source>Measurements completed.</source>
        <translation>测量成功。</translation>
    </message>
    <message>
        <source>Error occurred during the measurements.</source>
        <translation>测量过程发生错误。</translation>
    </message>
</context>
<context>
    <name>CColorDialog</name>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Dropper</source>
        <translation>吸管</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>品红</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>COLOR</source>
        <translation>颜色</translation>
    </message>
</context>
<context>
    <name>CCommonOptionDlg</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CCustomDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>CCustomSlider</name>
    <message>
        <source>Double-click handle for default value</source>
        <translation>双击滑块恢复默认值</translation>
    </message>
</context>
<context>
    <name>CInputSignalControl</name>
    <message>
        <source> up to </source>
        <translation> up to </translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>CLibraryHeaderView</name>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Source pack</source>
        <translation>来源箱体包</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Maximum frame rate</source>
        <translation>最大帧率</translation>
    </message>
</context>
<context>
    <name>CMainOperationProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Saving parameters,
 please wait a moment...</source>
        <translation>正在保存参数，
请稍候...</translation>
    </message>
    <message>
        <source>Reloading Firmware,
 please wait a moment...</source>
        <translation>正在重新加载固件，
请稍候...</translation>
    </message>
    <message>
        <source>Downloading from the cloud,
 please wait a moment...</source>
        <translation>正在从云端下载，
请稍候...</translation>
    </message>
    <message>
        <source>Writing chroma calibration data,
 please wait a moment...</source>
        <translation>正在写入色度校正数据，
请稍候...</translation>
    </message>
    <message>
        <source>Writing brightness calibration data,
 please wait a moment...</source>
        <translation>正在写入亮度校正数据，
请稍候...</translation>
    </message>
    <message>
        <source>Reading brightness calibration data,
 please wait a moment...</source>
        <translation>正在读取亮度校正数据，
请稍候...</translation>
    </message>
    <message>
        <source>Reading chroma calibration data,
 please wait a moment...</source>
        <translation>正在读取色度校正数据，
请稍候...</translation>
    </message>
    <message>
        <source>Please wait a moment...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>Firmware reload done</source>
        <translation>固件重新加载完成</translation>
    </message>
    <message>
        <source>Power off and restart cabinets, new firmware programs will take effect.</source>
        <translation>请断电重启箱体，新固件程序才会生效。</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>操作失败</translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>OK</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CModuleCurrentGainWidget</name>
    <message>
        <source>R</source>
        <translation>红</translation>
    </message>
    <message>
        <source>G</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>B</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>全局</translation>
    </message>
</context>
<context>
    <name>CNormalTitleBar</name>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Hide the properties</source>
        <translation>隐藏属性</translation>
    </message>
</context>
<context>
    <name>CPackageHeaderView</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source> Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Pack name</source>
        <translation>箱体包名称</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>发布</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>创建日期</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>CPackageTreeView</name>
    <message>
        <source>Cabinet library</source>
        <translation>箱体库</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>添加...</translation>
    </message>
    <message>
        <source>Failed to import the cabinet pack.</source>
        <translation>导入箱体包失败。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file is not a cabinet pack.</source>
        <translation>该文件不是箱体包。</translation>
    </message>
    <message>
        <source>The pack is damaged: a checksum does not match its contents.</source>
        <translation>箱体包已损坏：校验和与内容不符。</translation>
    </message>
    <message>
        <source>The pack is damaged: it is cut short or cannot be unpacked.</source>
        <translation>箱体包已损坏：内容不完整或无法解压。</translation>
    </message>
    <message>
        <source>The pack names files outside its own folder.</source>
        <translation>箱体包指向其文件夹以外的文件。</translation>
    </message>
    <message>
        <source>The pack has no readable manifest.</source>
        <translation>箱体包没有可读取的清单文件。</translation>
    </message>
    <message>
        <source>The pack&apos;s manifest is of a format this program does not read.</source>
        <translation>箱体包清单的格式无法识别。</translation>
    </message>
    <message>
        <source>The pack&apos;s manifest names no pack id.</source>
        <translation>箱体包清单中没有箱体包标识。</translation>
    </message>
    <message>
        <source>The pack is larger than the cabinet library takes.</source>
        <translation>箱体包过大，箱体库无法接收。</translation>
    </message>
    <message>
        <source>The cabinet library cannot take the pack: its files could not be stored in the library folder.</source>
        <translation>箱体库无法接收该箱体包：其文件无法存入箱体库文件夹。</translation>
    </message>
    <message>
        <source>The cabinet pack was imported here, but the processor did not take it.</source>
        <translation>箱体包已导入本机，但主控未接收该箱体包。</translation>
    </message>
    <message>
        <source>After a restart, processor mode lists only the packs the processor holds.</source>
        <translation>重启后，主控模式下只列出主控所持有的箱体包。</translation>
    </message>
    <message>
        <source>Remove cabinet packs</source>
        <translation>删除箱体包</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all the selected packs?</source>
        <translation>确定要删除选中的全部箱体包吗？</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>导出...</translation>
    </message>
    <message>
        <source>Failed to export the cabinet pack.</source>
        <translation>导出箱体包失败。</translation>
    </message>
    <message>
        <source>A cabinet type of the pack holds a value outside its range.</source>
        <translation>箱体包中有箱体型号的数值超出允许范围。</translation>
    </message>
    <message>
        <source>A cabinet type of the pack</source>
        <translation>箱体包中的一个箱体型号</translation>
    </message>
    <message>
        <source>The cabinet type %1</source>
        <translation>箱体型号 %1</translation>
    </message>
    <message>
        <source>%1 gives %2 as %3; it must lie between %4 and %5.</source>
        <translation>%1的%2为 %3；该值应在 %4 到 %5 之间。</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of a cabinet type of the pack is for cards of another size.</source>
        <translation>箱体包中有箱体型号的接收卡参数文件适用于其他尺寸的接收卡。</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</source>
        <translation>%1为 %2 x %3 像素，但其接收卡参数文件适用于 %4 x %5 像素的接收卡。</translation>
    </message>
</context>
<context>
    <name>CProcessorBasicControl</name>
    <message>
        <source>Update done</source>
        <translation>升级完成</translation>
    </message>
</context>
<context>
    <name>CRWChromaDataDialog</name>
    <message>
        <source>Writing gamut data,
cabinets left: %1</source>
        <translation>正在写入色域数据，
剩余箱体：%1</translation>
    </message>
    <message>
        <source>Reading the cabinets back,
cabinets left: %1</source>
        <translation>正在回读箱体，
剩余箱体：%1</translation>
    </message>
    <message>
        <source>Gamut data are being written to the cabinets.</source>
        <translation>正在向箱体写入色域数据。</translation>
    </message>
    <message>
        <source>The window closes when the write has ended.</source>
        <translation>写入结束后窗口将关闭。</translation>
    </message>
    <message>
        <source>Read/Write cabinet gamut data</source>
        <translation>读/写箱体色域数据</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>重读</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Brightness(from module)</source>
        <translation>亮度校正（来自模组）</translation>
    </message>
    <message>
        <source>Brightness(from receiver)</source>
        <translation>亮度校正（来自接收卡）</translation>
    </message>
    <message>
        <source>Chroma(from module)</source>
        <translation>色度校正（来自模组）</translation>
    </message>
    <message>
        <source>Chroma(from receiver)</source>
        <translation>色度校正（来自接收卡）</translation>
    </message>
    <message>
        <source>Reread cabinet gamut data</source>
        <translation>重新读取箱体色域数据</translation>
    </message>
    <message>
        <source>Write gamut data to cabinet</source>
        <translation>色域数据写入箱体</translation>
    </message>
    <message>
        <source>Calibration mode</source>
        <translation>校正模式</translation>
    </message>
    <message>
        <source>Write cabinet gamut data</source>
        <translation>写入箱体色域数据</translation>
    </message>
    <message>
        <source>Successfully wrote gamut data to cabinet.</source>
        <translation>箱体色域数据写入成功。</translation>
    </message>
    <message>
        <source>Failed to write gamut data to cabinet.</source>
        <translation>箱体色域数据写入失败。</translation>
    </message>
    <message>
        <source>Cannot import file</source>
        <translation>无法导入文件</translation>
    </message>
    <message>
        <source>Fail to import the file.</source>
        <translation>文件导入失败。</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file is not a gamut file.</source>
        <translation>该文件不是色域文件。</translation>
    </message>
    <message>
        <source>The file is cut short or damaged.</source>
        <translation>该文件被截断或已损坏。</translation>
    </message>
    <message>
        <source>A field of the gamut data is missing.</source>
        <translation>色域数据缺少字段。</translation>
    </message>
    <message>
        <source>A field of the gamut data is not a number.</source>
        <translation>色域数据中有字段不是数字。</translation>
    </message>
    <message>
        <source>A value is out of range: Lv takes 0 to %1, x 0 to %2 and y 0 to %3.</source>
        <translation>数值超出范围：Lv 取值 0 至 %1，x 取值 0 至 %2，y 取值 0 至 %3。</translation>
    </message>
    <message>
        <source>Cannot export file</source>
        <translation>无法导出文件</translation>
    </message>
    <message>
        <source>Fail to export the file.</source>
        <translation>文件导出失败。</translation>
    </message>
    <message>
        <source>Failed to read gamut data from cabinet.</source>
        <translation>箱体色域数据读取失败。</translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut read. The values shown are kept.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个未应答色域读取。窗口保留所显示的数值。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut write.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个未应答色域写入。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the gamut write.</source>
        <translation>
            <numerusform>%1 个模组中有 %n 个未应答色域写入。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the read-back.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个未应答回读。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 read back other gamut data.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个回读的色域数据不同。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 read back other gamut data.</source>
        <translation>
            <numerusform>%1 个模组中有 %n 个回读的色域数据不同。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut read. No values are shown.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个未应答色域读取。窗口不显示任何数值。</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading gamut data from the cabinets,
please wait a moment...</source>
        <translation>正在读取箱体色域数据，
请稍候...</translation>
    </message>
</context>
<context>
    <name>CRWChromaDataTableWidget</name>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Without calibration</source>
        <translation>校正前</translation>
    </message>
    <message>
        <source>With calibration</source>
        <translation>校正后</translation>
    </message>
    <message>
        <source>Measuring colors...</source>
        <translation>色度计测量...</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Lv</source>
        <translation>亮度值</translation>
    </message>
</context>
<context>
    <name>CRWModuleCurrentGainDialog</name>
    <message>
        <source>View from front</source>
        <translation>正视图</translation>
    </message>
    <message>
        <source>View from back</source>
        <translation>背视图</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>重读</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Read/Write module current gain</source>
        <translation>读/写模组电流增益</translation>
    </message>
    <message>
        <source>Write same current gains to all modules</source>
        <translation>向所有模组写入相同电流增益</translation>
    </message>
    <message>
        <source>Reread module current gains</source>
        <translation>重新读取模组电流增益</translation>
    </message>
    <message>
        <source>Write current gains to module</source>
        <translation>电流增益写入模组</translation>
    </message>
    <message>
        <source>Read success: Panel %1 module at row %2, column %3.
</source>
        <translation>读取成功：箱体%1第%2行第%3列模组</translation>
    </message>
    <message>
        <source>Read failed: Panel %1 hasn&apos;t got the &apos;Module current gains&apos; parameter enabled for the module at row %2, column %3.
</source>
        <translation>读取失败：箱体%1没有为第%2行第%3列的模组启用‘模组电流增益’参数</translation>
    </message>
    <message>
        <source>Not shown: Panel %1 module at row %2, column %3 lies outside the module grid.
</source>
        <translation>未显示：箱体%1第%2行第%3列模组超出模组网格范围</translation>
    </message>
    <message>
        <source>Write current gains</source>
        <translation>写入电流增益</translation>
    </message>
    <message>
        <source>Successfully wrote current gains to module.</source>
        <translation>模组电流增益写入成功。</translation>
    </message>
    <message>
        <source>Failed to write current gains to module.</source>
        <translation>模组电流增益写入失败。</translation>
    </message>
    <message>
        <source>The cabinet does not answer.</source>
        <translation>箱体无应答。</translation>
    </message>
    <message>
        <source>Read failed: Panel %1. %2
</source>
        <translation>读取失败：箱体%1。%2</translation>
    </message>
    <message>
        <source>Read current gains</source>
        <translation>读取电流增益</translation>
    </message>
    <message>
        <source>Failed to read current gains from module.</source>
        <translation>模组电流增益读取失败。</translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the read.</source>
        <translation>
            <numerusform>%1 个模组中有 %n 个未应答读取。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CRWModuleUIDDialog</name>
    <message>
        <source>View from front</source>
        <translation>正视图</translation>
    </message>
    <message>
        <source>View from back</source>
        <translation>背视图</translation>
    </message>
    <message>
        <source>TTB LTR column topology</source>
        <translation>上-下 左-右 列式</translation>
    </message>
    <message>
        <source>TTB RTL column topology</source>
        <translation>上-下 右-左 列式</translation>
    </message>
    <message>
        <source>BTT LTR column topology</source>
        <translation>下-上 左-右 列式</translation>
    </message>
    <message>
        <source>BTT RTL column topology</source>
        <translation>下-上 右-左 列式</translation>
    </message>
    <message>
        <source>LTR TTB row topology</source>
        <translation>左-右 上-下 行式</translation>
    </message>
    <message>
        <source>RTL TTB row topology</source>
        <translation>右-左 上-下 行式</translation>
    </message>
    <message>
        <source>LTR BTT row topology</source>
        <translation>左-右 下-上 行式</translation>
    </message>
    <message>
        <source>RTL BTT row topology</source>
        <translation>右-左 下-上 行式</translation>
    </message>
    <message>
        <source>TTB LTR snake topology</source>
        <translation>上-下 左-右 回旋式</translation>
    </message>
    <message>
        <source>TTB RTL snake topology</source>
        <translation>上-下 右-左 回旋式</translation>
    </message>
    <message>
        <source>BTT LTR snake topology</source>
        <translation>下-上 左-右 回旋式</translation>
    </message>
    <message>
        <source>BTT RTL snake topology</source>
        <translation>下-上 右-左 回旋式</translation>
    </message>
    <message>
        <source>LTR TTB snake topology</source>
        <translation>左-右 上-下 回旋式</translation>
    </message>
    <message>
        <source>RTL TTB snake topology</source>
        <translation>右-左 上-下 回旋式</translation>
    </message>
    <message>
        <source>LTR BTT snake topology</source>
        <translation>左-右 下-上 回旋式</translation>
    </message>
    <message>
        <source>RTL BTT snake topology</source>
        <translation>右-左 下-上 回旋式</translation>
    </message>
    <message>
        <source>Auto-populate</source>
        <translation>自动填充</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>重读</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Read/Write module S/N</source>
        <translation>读/写模组S/N</translation>
    </message>
    <message>
        <source>Scan order: </source>
        <translation>扫描顺序： </translation>
    </message>
    <message>
        <source>Auto-populate S/N</source>
        <translation>自动生成S/N</translation>
    </message>
    <message>
        <source>Reread module S/N</source>
        <translation>重新读取模组S/N</translation>
    </message>
    <message>
        <source>Save S/N</source>
        <translation>保存S/N</translation>
    </message>
    <message>
        <source>Write module S/N</source>
        <translation>写入模组S/N</translation>
    </message>
    <message>
        <source>Fail to write module S/N to cabinet %1 due to repeated S/N.</source>
        <translation>由于S/N重复，箱体%1的模组S/N写入失败。</translation>
    </message>
    <message>
        <source>Successfully wrote module S/N.</source>
        <translation>模组S/N写入成功。</translation>
    </message>
    <message>
        <source>Failed to write module S/N.</source>
        <translation>模组S/N写入失败。</translation>
    </message>
    <message>
        <source>The cabinet does not answer.</source>
        <translation>箱体无应答。</translation>
    </message>
    <message>
        <source>The S/N could not be sent to every module.</source>
        <translation>未能向每个模组发送S/N。</translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not hold the S/N typed.</source>
        <translation>
            <numerusform>%1 个模组中有 %n 个未保存所填的S/N。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the read-back.</source>
        <translation>
            <numerusform>%1 个模组中有 %n 个未应答回读。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CReadCaliDataDialog</name>
    <message>
        <source>Read chroma calibration data</source>
        <translation>读取色度校正数据</translation>
    </message>
    <message>
        <source>Read brightness calibration data</source>
        <translation>读取亮度校正数据</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模组</translation>
    </message>
    <message>
        <source>Cabinet</source>
        <translation>箱体</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
</context>
<context>
    <name>CReadCaliListHeader</name>
    <message>
        <source>Module S/N</source>
        <translation>模组 S/N</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>网口</translation>
    </message>
    <message>
        <source>String pos</source>
        <translation>串位置</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>箱体 S/N</translation>
    </message>
    <message>
        <source>Click to locate the module where the calibration data read failed</source>
        <translation>点击定位校正数据读取失败的模组</translation>
    </message>
    <message>
        <source>Click to locate the cabinet where the calibration data read failed</source>
        <translation>点击定位校正数据读取失败的箱体</translation>
    </message>
</context>
<context>
    <name>CReadCaliListView</name>
    <message>
        <source>Succeeded</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>CReceiverListHeader</name>
    <message>
        <source>Port</source>
        <translation>网口</translation>
    </message>
    <message>
        <source>String position</source>
        <translation>串位置</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>S/N</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Error/Total packets</source>
        <translation>错误数/总包数</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Failed module</source>
        <translation>故障模组</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>湿度</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>电压</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>编者</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
</context>
<context>
    <name>CReceiverListView</name>
    <message>
        <source>Succeeded</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>重启中</translation>
    </message>
    <message>
        <source>Detecting</source>
        <translation>探测中</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>写入中</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>校验中</translation>
    </message>
    <message>
        <source>Half-written</source>
        <translation>未写完</translation>
    </message>
    <message>
        <source>Not configured: the card did not answer, so what it holds is not known.</source>
        <translation>未配置：接收卡没有应答，不知道其中的内容。</translation>
    </message>
    <message>
        <source>Not configured: a write to the card was refused.</source>
        <translation>未配置：对接收卡的写入被拒绝。</translation>
    </message>
    <message>
        <source>Not configured: the card reads back none of what was sent.</source>
        <translation>未配置：接收卡回读的内容与所发送的完全不同。</translation>
    </message>
    <message>
        <source>Half-written: the card holds only part of what was sent. Configure it again to repair it.</source>
        <translation>未写完：接收卡只有所发送内容的一部分。请再次配置以修复。</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>无应答</translation>
    </message>
</context>
<context>
    <name>CSearchBox</name>
    <message>
        <source>Search...</source>
        <translation>搜索...</translation>
    </message>
</context>
<context>
    <name>CTQMenuBar</name>
    <message>
        <source>Send mode</source>
        <translation>发送模式</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Network interface mode</source>
        <translation>网络接口模式</translation>
    </message>
    <message>
        <source>Processor mode</source>
        <translation>主控模式</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <source>Cabinet library...</source>
        <translation>箱体库...</translation>
    </message>
    <message>
        <source>Show Fahrenheit(ºF)</source>
        <translation>显示华氏度(℉)</translation>
    </message>
    <message>
        <source>Read/Write module S/N...</source>
        <translation>读/写模组S/N...</translation>
    </message>
    <message>
        <source>Read/Write module current gain...</source>
        <translation>读/写模组电流增益...</translation>
    </message>
    <message>
        <source>Read/Write cabinet gamut data...</source>
        <translation>读/写箱体色域数据...</translation>
    </message>
    <message>
        <source>Read/Write brightness calibration data</source>
        <translation>读/写亮度校正数据</translation>
    </message>
    <message>
        <source>Read...</source>
        <translation>读取...</translation>
    </message>
    <message>
        <source>Write...</source>
        <translation>写入...</translation>
    </message>
    <message>
        <source>Read/Write chroma calibration data</source>
        <translation>读/写色度校正数据</translation>
    </message>
    <message>
        <source>Configure cabinet parameters...</source>
        <translation>配置箱体参数...</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>文件 %1 不存在。</translation>
    </message>
    <message>
        <source>No program on this system opens %1.</source>
        <translation>本系统没有能打开 %1 的程序。</translation>
    </message>
</context>
<context>
    <name>CTQSidePanelView</name>
    <message>
        <source>Write cabinet S/N</source>
        <translation>写入箱体 S/N</translation>
    </message>
    <message>
        <source>Failed to write cabinet S/N.</source>
        <translation>箱体 S/N 写入失败。</translation>
    </message>
    <message>
        <source>The cabinet does not confirm the write.</source>
        <translation>箱体未确认写入。</translation>
    </message>
    <message>
        <source>The cabinet does not answer the read-back.</source>
        <translation>箱体未应答回读。</translation>
    </message>
    <message>
        <source>The cabinet reads back another S/N.</source>
        <translation>箱体回读的 S/N 不同。</translation>
    </message>
    <message>
        <source>Failed to set the brightness.</source>
        <translation>亮度设置失败。</translation>
    </message>
    <message>
        <source>Cabinet type</source>
        <translation>箱体型号</translation>
    </message>
    <message>
        <source>Cabinet pack</source>
        <translation>箱体包</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>箱体 S/N</translation>
    </message>
    <message>
        <source>Test pattern</source>
        <translation>测试模式</translation>
    </message>
    <message>
        <source>Calibration mode</source>
        <translation>校正模式</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation>更新固件</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Restore factory settings</source>
        <translation>恢复出厂</translation>
    </message>
    <message>
        <source>Configure cabinet parameters</source>
        <translation>配置箱体参数</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Cabinet parameters will be written to the receiver card after ticking the checkbox.</source>
        <translation>勾选后，箱体参数将被写入接收卡。</translation>
    </message>
    <message>
        <source>None</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Identify</source>
        <translation>标定</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Grayscale ramp</source>
        <translation>灰度渐变</translation>
    </message>
    <message>
        <source>Scrolling grayscale ramp</source>
        <translation>滚动灰度渐变</translation>
    </message>
    <message>
        <source>Scrolling lines(Horizontal)</source>
        <translation>滚动线(水平)</translation>
    </message>
    <message>
        <source>Scrolling lines(Vertical)</source>
        <translation>滚动线(垂直)</translation>
    </message>
    <message>
        <source>Diagonal scrolling lines(45 degrees)</source>
        <translation>滚动对角线(45°)</translation>
    </message>
    <message>
        <source>Diagonal scrolling lines(135 degrees)</source>
        <translation>滚动对角线(135°)</translation>
    </message>
    <message>
        <source>LDM coloring</source>
        <translation>LDM着色</translation>
    </message>
    <message>
        <source>Red ramp</source>
        <translation>红色渐变</translation>
    </message>
    <message>
        <source>Green ramp</source>
        <translation>绿色渐变</translation>
    </message>
    <message>
        <source>Blue ramp</source>
        <translation>蓝色渐变</translation>
    </message>
    <message>
        <source>Scrolling red ramp</source>
        <translation>滚动红色渐变</translation>
    </message>
    <message>
        <source>Scrolling green ramp</source>
        <translation>滚动绿色渐变</translation>
    </message>
    <message>
        <source>Scrolling blue ramp</source>
        <translation>滚动蓝色渐变</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>黑白棋盘</translation>
    </message>
    <message>
        <source>Scrolling checkerboard</source>
        <translation>滚动黑白棋盘</translation>
    </message>
    <message>
        <source>Cycle patterns</source>
        <translation>循环模式</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Brightness(from module)</source>
        <translation>亮度校正（来自模组）</translation>
    </message>
    <message>
        <source>Brightness(from receiver)</source>
        <translation>亮度校正（来自接收卡）</translation>
    </message>
    <message>
        <source>Chroma(from module)</source>
        <translation>色度校正（来自模组）</translation>
    </message>
    <message>
        <source>Chroma(from receiver)</source>
        <translation>色度校正（来自接收卡）</translation>
    </message>
    <message>
        <source>An unconnected cabinet exists.</source>
        <translation>存在未连接的箱体。</translation>
    </message>
    <message>
        <source>Simultaneously upgrading different types of receiver cards is not supported.</source>
        <translation>不支持不同类型接收卡同时升级。</translation>
    </message>
    <message>
        <source>High cable error rate. The firmware can&apos;t be updated, so please reset.</source>
        <translation>误码率较高，不能更新固件，请重置。</translation>
    </message>
    <message>
        <source>The firmware file is missing.</source>
        <translation>固件文件不存在。</translation>
    </message>
    <message>
        <source>Invalid firmware file.</source>
        <translation>固件文件不合法。</translation>
    </message>
    <message>
        <source>Cabinet firmware has been updated successfully. Please power off and restart.</source>
        <translation>箱体固件更新成功，请断电重启。</translation>
    </message>
    <message>
        <source>The cabinet at port %1, string position %2 does not answer.</source>
        <translation>网口 %1、串位置 %2 的箱体无应答。</translation>
    </message>
    <message>
        <source>Reset the receiving cards&apos; error counters with the reset icon beside &quot;Error/Total packets&quot; in the card list, then update again.</source>
        <translation>请用接收卡列表中“错误数/总包数”旁的重置图标将接收卡的错误计数清零，然后再次更新。</translation>
    </message>
    <message>
        <source>The cabinet pack holds no firmware for receiving cards of type %1.</source>
        <translation>箱体包中没有类型为 %1 的接收卡的固件。</translation>
    </message>
    <message>
        <source>The firmware file %1 is missing.</source>
        <translation>固件文件 %1 不存在。</translation>
    </message>
    <message>
        <source>Not answering: %1.</source>
        <translation>无应答：%1 张。</translation>
    </message>
    <message>
        <source>Writes refused: %1.</source>
        <translation>写入被拒绝：%1 张。</translation>
    </message>
    <message>
        <source>Read back different: %1.</source>
        <translation>回读不同：%1 张。</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is missing from its cabinet pack.</source>
        <translation>箱体包中缺少 %1 的接收卡参数文件。</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 cannot be read.</source>
        <translation>无法读取 %1 的接收卡参数文件。</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is invalid: it does not load.</source>
        <translation>%1 的接收卡参数文件无效：无法载入。</translation>
    </message>
    <message>
        <source>The cabinet parameters were not sent to the receiving cards.</source>
        <translation>箱体参数未发送到接收卡。</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</source>
        <translation>%1为 %2 x %3 像素，但其接收卡参数文件适用于 %4 x %5 像素的接收卡。</translation>
    </message>
    <message>
        <source>The cabinet type %1</source>
        <translation>箱体型号 %1</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is for cards of another size.</source>
        <translation>%1 的接收卡参数文件适用于其他尺寸的接收卡。</translation>
    </message>
    <message numerus="yes">
        <source>Half-written: %n; configure them again to repair them.</source>
        <translation>
            <numerusform>未写完：%n 张；请再次配置以修复。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not updated because they stopped answering.</source>
        <translation>
            <numerusform>%1 张接收卡中有 %n 张因停止应答而未更新。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not configured.</source>
        <translation>
            <numerusform>%1 张接收卡中有 %n 张未配置。</numerusform>
        </translation>
    </message>
    <message>
        <source>nits</source>
        <translation>尼特</translation>
    </message>
    <message>
        <source>The test pattern is set.</source>
        <translation>测试模式已设置。</translation>
    </message>
    <message>
        <source>Failed to set the test pattern.</source>
        <translation>测试模式设置失败。</translation>
    </message>
    <message>
        <source>The calibration mode is set.</source>
        <translation>校正模式已设置。</translation>
    </message>
    <message>
        <source>Failed to set the calibration mode.</source>
        <translation>校正模式设置失败。</translation>
    </message>
    <message>
        <source>The brightness is set.</source>
        <translation>亮度已设置。</translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 refused it.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个拒绝了该设置。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the read-back; what they hold is not known.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个未应答回读，其当前状态未知。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 read back something else, also after it was sent again.</source>
        <translation>
            <numerusform>%1 个箱体中有 %n 个回读结果与所发送的不同，重新发送后仍然如此。</numerusform>
        </translation>
    </message>
    <message>
        <source>The cabinets do not confirm it; they may keep what they had.</source>
        <translation>箱体未确认该设置，可能仍保持原状态。</translation>
    </message>
    <message>
        <source>The selected receiving cards are of the types %1.</source>
        <translation>所选接收卡的类型为 %1。</translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not updated.</source>
        <translation>
            <numerusform>%1 张接收卡中有 %n 张未更新。</numerusform>
        </translation>
    </message>
    <message>
        <source>Not answering since the image went out: %1.</source>
        <translation>映像发出后无应答：%1 张。</translation>
    </message>
    <message>
        <source>Sends refused: %1.</source>
        <translation>发送被拒绝：%1 张。</translation>
    </message>
    <message>
        <source>Answering without running the new firmware: %1.</source>
        <translation>有应答但未运行新固件：%1 张。</translation>
    </message>
    <message>
        <source>Reading back other than the image: %1.</source>
        <translation>回读与映像不同：%1 张。</translation>
    </message>
    <message>
        <source>The firmware file failed its check: nothing was sent.</source>
        <translation>固件文件未通过检查：未发送任何内容。</translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 are not known to be configured: they stopped answering.</source>
        <translation>
            <numerusform>%1 张接收卡中有 %n 张停止了应答，不知道是否已配置。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) beside the chosen ones could not be checked: they may hold the brightness sent.</source>
        <translation>
            <numerusform>所选箱体旁的 %n 个箱体未能回读核对：可能也接收了所发送的亮度。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and could not be put back.</source>
        <translation>
            <numerusform>另有 %n 个未选中的箱体也接收了该设置（选择箱体的帧丢失），且未能恢复原状。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and were put back.</source>
        <translation>
            <numerusform>另有 %n 个未选中的箱体也接收了该设置（选择箱体的帧丢失），已恢复原状。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CTQToolBar</name>
    <message>
        <source>Select processor</source>
        <translation>选择主控</translation>
    </message>
    <message>
        <source>Select network interface</source>
        <translation>选择网络接口</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>探测</translation>
    </message>
    <message>
        <source>The card list now shows the cards of %1.</source>
        <translation>接收卡列表现在显示%1的接收卡。</translation>
    </message>
    <message>
        <source>%1 no longer answers.</source>
        <translation>%1 已无应答。</translation>
    </message>
    <message>
        <source>(Error)</source>
        <translation>(错误)</translation>
    </message>
    <message>
        <source>(Invalid)</source>
        <translation>(无效)</translation>
    </message>
    <message>
        <source>(Unconnected)</source>
        <translation>(未连接)</translation>
    </message>
</context>
<context>
    <name>CVelmoraTQ</name>
    <message>
        <source>CVelmoraTQ</source>
        <translation>CVelmoraTQ</translation>
    </message>
    <message>
        <source>Receiver count: %1</source>
        <translation>接收卡数量：%1</translation>
    </message>
    <message>
        <source>The processor does not answer its card queries in time.</source>
        <translation>主控未能及时应答接收卡查询。</translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation>更新固件</translation>
    </message>
    <message>
        <source>Cabinet firmware is updating.</source>
        <translation>正在更新箱体固件。</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Cabinet configuration is in progress.</source>
        <translation>正在配置箱体信息。</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>An operation on the cabinets is still running.</source>
        <translation>箱体操作仍在进行中。</translation>
    </message>
    <message>
        <source>The program closes when it has ended.</source>
        <translation>操作结束后程序将自动关闭。</translation>
    </message>
    <message numerus="yes">
        <source>Some cards answer too late: %n answer(s) came after the wait.</source>
        <translation>
            <numerusform>有接收卡应答过迟：%n 个应答在等待结束后才到达。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some card answers could not be read: %n answer(s) were garbled.</source>
        <translation>
            <numerusform>有接收卡应答无法读取：%n 个应答已损坏。</numerusform>
        </translation>
    </message>
    <message>
        <source>Card %1 does not answer; the cards after it were asked.</source>
        <translation>串位置 %1 的接收卡无应答；其后的接收卡已逐一查询。</translation>
    </message>
    <message>
        <source>Card %1 of port %2 does not answer; the cards after it were asked.</source>
        <translation>网口 %2、串位置 %1 的接收卡无应答；其后的接收卡已逐一查询。</translation>
    </message>
    <message numerus="yes">
        <source>%n more card(s) do not answer; the cards after them were asked.</source>
        <translation>
            <numerusform>另有 %n 张接收卡无应答；其后的接收卡已逐一查询。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some cards may be missing: %n card queries were not answered.</source>
        <translation>
            <numerusform>列表可能缺少接收卡：%n 次接收卡查询未得到应答。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CWriteCaliDataDialog</name>
    <message>
        <source>Normal</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>High layer</source>
        <translation>高层</translation>
    </message>
    <message>
        <source>Low layer</source>
        <translation>低层</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模组</translation>
    </message>
    <message>
        <source>Cabinet</source>
        <translation>箱体</translation>
    </message>
    <message>
        <source>Write chroma calibration data</source>
        <translation>写入色度校正系数</translation>
    </message>
    <message>
        <source>Write brightness calibration data</source>
        <translation>写入亮度校正系数</translation>
    </message>
    <message>
        <source>SCL IC FCCL</source>
        <translation>硅芯FCCL</translation>
    </message>
    <message>
        <source>XM low brightness</source>
        <translation>凌阳低亮</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Write to module</source>
        <translation>写入模组</translation>
    </message>
    <message>
        <source>Write to cabinet</source>
        <translation>写入箱体</translation>
    </message>
    <message>
        <source>File location</source>
        <translation>校正文件路径</translation>
    </message>
    <message>
        <source>Options switching</source>
        <translation>切换选项</translation>
    </message>
    <message>
        <source>There are calibration data not written. Continue switching?</source>
        <translation>存在未写入的校正数据，是否继续切换选项？</translation>
    </message>
    <message>
        <source>This will simultaneously write the calibration data in all tabs. Continue?</source>
        <translation>该操作将同时写入所有标签页中的校正数据，是否继续？</translation>
    </message>
    <message>
        <source>This will write the calibration data in the %1 tab. Continue?</source>
        <translation>该操作将写入%1标签页中的校正数据，是否继续？</translation>
    </message>
    <message numerus="yes">
        <source>These files cannot be read: they cannot be opened, or they are no calibration files or are damaged.</source>
        <translation>
            <numerusform>以下文件无法读取：文件无法打开，或不是校正系数文件，或已损坏。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed to write calibration data to %n module(s)</source>
        <translation>
            <numerusform>存在 %n 个校正数据写入失败的模组</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed to write calibration data to %n cabinet(s)</source>
        <translation>
            <numerusform>存在 %n 个校正数据写入失败的箱体</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Import...</source>
        <translation>导入...</translation>
    </message>
    <message>
        <source>Tier 1</source>
        <translation>层 1</translation>
    </message>
    <message>
        <source> No signal</source>
        <translation> No signal</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>导出...</translation>
    </message>
</context>
<context>
    <name>hwbridge::CNoAdapterWindow</name>
    <message>
        <source>Receiver parameters</source>
        <translation>接收卡参数</translation>
    </message>
    <message>
        <source>No receiving-card adapter library is installed on this computer, so the cabinet parameters cannot be configured here.</source>
        <translation>本机未安装接收卡适配库，无法在此配置箱体参数。</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>网络接口</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>主控</translation>
    </message>
    <message>
        <source>Network adapter</source>
        <translation>网卡</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Processor address</source>
        <translation>主控地址</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>tqcali</name>
    <message>
        <source>Reading the modules&apos; S/N,
please wait a moment...</source>
        <translation>正在读取模组S/N，
请稍候...</translation>
    </message>
</context>
</TS>
