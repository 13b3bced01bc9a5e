<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAboutDialog</name>
    <message>
        <source>Build number</source>
        <translation>Build number</translation>
    </message>
    <message>
        <source>Build time</source>
        <translation>Build time</translation>
    </message>
    <message>
        <source>License</source>
        <translation>License</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Third Party License Agreement</source>
        <translation>Third Party License Agreement</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>No program on this system opens %1.</source>
        <translation>No program on this system opens %1.</translation>
    </message>
</context>
<context>
    <name>CCabinetLibraryControl</name>
    <message>
        <source>Luminance</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>HorizontalPixels</source>
        <translation>HorizontalPixels</translation>
    </message>
    <message>
        <source>VerticalPixels</source>
        <translation>VerticalPixels</translation>
    </message>
    <message>
        <source>HorizontalLDMs</source>
        <translation>HorizontalLDMs</translation>
    </message>
    <message>
        <source>VerticalLDMs</source>
        <translation>VerticalLDMs</translation>
    </message>
    <message>
        <source>HorizontalLDMs x VerticalLDMs</source>
        <translation>HorizontalLDMs x VerticalLDMs</translation>
    </message>
</context>
<context>
    <name>CCabinetLibraryDialog</name>
    <message>
        <source>Cabinet library</source>
        <translation>Cabinet library</translation>
    </message>
    <message>
        <source>Manage packs</source>
        <translation>Manage packs</translation>
    </message>
    <message>
        <source>Source pack</source>
        <translation>Source pack</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>CCabinetTreeView</name>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
</context>
<context>
    <name>CCaliDataListHeader</name>
    <message>
        <source>Module S/N</source>
        <translation>Module S/N</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>Cabinet S/N</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>String pos</source>
        <translation>String pos</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Calibration File</source>
        <translation>Calibration File</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Click to locate the module where the calibration data write failed</source>
        <translation>Click to locate the module where the calibration data write failed</translation>
    </message>
    <message>
        <source>Click to locate the cabinet where the calibration data write failed</source>
        <translation>Click to locate the cabinet where the calibration data write failed</translation>
    </message>
</context>
<context>
    <name>CCaliDataListView</name>
    <message>
        <source>Not found</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>Double-layer calibration not supported</source>
        <translation>Double-layer calibration not supported</translation>
    </message>
    <message>
        <source>XM not supported</source>
        <translation>XM not supported</translation>
    </message>
    <message>
        <source>FCCL not supported</source>
        <translation>FCCL not supported</translation>
    </message>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Fail</translation>
    </message>
</context>
<context>
    <name>CCaliFailureText</name>
    <message>
        <source>The file is cut short or damaged: its coefficients do not load.</source>
        <translation>The file is cut short or damaged: its coefficients do not load.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>The file is not of the size of its cabinet or module: nothing was written.</source>
        <translation>The file is not of the size of its cabinet or module: nothing was written.</translation>
    </message>
    <message>
        <source>The file gives a size no receiving card or module can have: nothing was written.</source>
        <translation>The file gives a size no receiving card or module can have: nothing was written.</translation>
    </message>
    <message>
        <source>The receiving card does not hold the file: rows of it read back different, also after they were sent again.</source>
        <translation>The receiving card does not hold the file: rows of it read back different, also after they were sent again.</translation>
    </message>
    <message>
        <source>The file holds %1 x %2 pixels, the module %3 x %4: nothing was written to the receiving card&apos;s modules.</source>
        <translation>The file holds %1 x %2 pixels, the module %3 x %4: nothing was written to the receiving card&apos;s modules.</translation>
    </message>
    <message>
        <source>The file holds %1 x %2 pixels, the cabinet %3 x %4: nothing was written to it.</source>
        <translation>The file holds %1 x %2 pixels, the cabinet %3 x %4: nothing was written to it.</translation>
    </message>
    <message>
        <source>The file gives %1 x %2 pixels, a size no receiving card or module can have: nothing was written.</source>
        <translation>The file gives %1 x %2 pixels, a size no receiving card or module can have: nothing was written.</translation>
    </message>
    <message>
        <source>The file of another module of this receiving card is not of its module&apos;s size: nothing was written to the card&apos;s modules.</source>
        <translation>The file of another module of this receiving card is not of its module&apos;s size: nothing was written to the card&apos;s modules.</translation>
    </message>
    <message>
        <source>No calibration data on the module.</source>
        <translation>No calibration data on the module.</translation>
    </message>
    <message>
        <source>No calibration data on the receiving card.</source>
        <translation>No calibration data on the receiving card.</translation>
    </message>
    <message>
        <source>The calibration data read from the module keeps failing its checks: the module holds no valid data, or its answers are lost or damaged on the way.</source>
        <translation>The calibration data read from the module keeps failing its checks: the module holds no valid data, or its answers are lost or damaged on the way.</translation>
    </message>
    <message>
        <source>The calibration data read from the cabinet fails its check.</source>
        <translation>The calibration data read from the cabinet fails its check.</translation>
    </message>
    <message>
        <source>The receiving card reports no such module.</source>
        <translation>The receiving card reports no such module.</translation>
    </message>
    <message>
        <source>The receiving card is no longer in the card list.</source>
        <translation>The receiving card is no longer in the card list.</translation>
    </message>
    <message>
        <source>The receiving card does not answer.</source>
        <translation>The receiving card does not answer.</translation>
    </message>
    <message>
        <source>The processor does not answer.</source>
        <translation>The processor does not answer.</translation>
    </message>
    <message>
        <source>The network adapter of the receiving cards is gone or cannot be used.</source>
        <translation>The network adapter of the receiving cards is gone or cannot be used.</translation>
    </message>
    <message>
        <source>Error code 0x%1.</source>
        <translation>Error code 0x%1.</translation>
    </message>
    <message>
        <source>The serial number cannot be used as a file name.</source>
        <translation>The serial number cannot be used as a file name.</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Cannot be read: %1</translation>
    </message>
    <message>
        <source>%1 cannot be read: it cannot be opened, or it is no calibration file or is damaged.</source>
        <translation>%1 cannot be read: it cannot be opened, or it is no calibration file or is damaged.</translation>
    </message>
    <message>
        <source>The receiving card leaves reads unanswered: requests or answers are lost on the way, or the answers come too late.</source>
        <translation>The receiving card leaves reads unanswered: requests or answers are lost on the way, or the answers come too late.</translation>
    </message>
    <message>
        <source>The module does not hold the file: rows of it read back different, also after the file was sent again.</source>
        <translation>The module does not hold the file: rows of it read back different, also after the file was sent again.</translation>
    </message>
</context>
<context>
    <name>CCanvasControl</name>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
</context>
<context>
    <name>CChromaMeasureDlg</name>
    <message>
        <source>Measuring colors...</source>
        <translation>Measuring colors...</translation>
    </message>
    <message>
        <source>Supported colorimeter: Konica Minolta CS-2000, Photo Research PR-655.</source>
        <translation>Supported colorimeter: Konica Minolta CS-2000, Photo Research PR-655.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Failed to connect a colorimeter.</source>
        <translation>Failed to connect a colorimeter.</translation>
    </message>
    <message>
        <source>Measurements completed.</source>
        <translation>Measurements completed.</translation>
    </message>
    <message>
        <source>Error occurred during the measurements.</source>
        <translation>Error occurred during the measurements.</translation>
    </message>
</context>
<context>
    <name>CColorDialog</name>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Dropper</source>
        <translation>Dropper</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>COLOR</source>
        <translation>COLOR</translation>
    </message>
</context>
<context>
    <name>CCommonOptionDlg</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CCustomDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CCustomSlider</name>
    <message>
        <source>Double-click handle for default value</source>
        <translation>Double-click handle for default value</translation>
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
        <translation>Type</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Revision</translation>
    </message>
    <message>
        <source>Source pack</source>
        <translation>Source pack</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Maximum frame rate</source>
        <translation>Maximum frame rate</translation>
    </message>
</context>
<context>
    <name>CMainOperationProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Saving parameters,
 please wait a moment...</source>
        <translation>Saving parameters,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Reloading Firmware,
 please wait a moment...</source>
        <translation>Reloading Firmware,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Downloading from the cloud,
 please wait a moment...</source>
        <translation>Downloading from the cloud,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Writing chroma calibration data,
 please wait a moment...</source>
        <translation>Writing chroma calibration data,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Writing brightness calibration data,
 please wait a moment...</source>
        <translation>Writing brightness calibration data,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Reading brightness calibration data,
 please wait a moment...</source>
        <translation>Reading brightness calibration data,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Reading chroma calibration data,
 please wait a moment...</source>
        <translation>Reading chroma calibration data,
 please wait a moment...</translation>
    </message>
    <message>
        <source>Please wait a moment...</source>
        <translation>Please wait a moment...</translation>
    </message>
    <message>
        <source>Firmware reload done</source>
        <translation>Firmware reload done</translation>
    </message>
    <message>
        <source>Power off and restart cabinets, new firmware programs will take effect.</source>
        <translation>Power off and restart cabinets, new firmware programs will take effect.</translation>
    </message>
    <message>
        <source>Operation Failed</source>
        <translation>Operation Failed</translation>
    </message>
</context>
<context>
    <name>CMessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CModuleCurrentGainWidget</name>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Global</source>
        <translation>Global</translation>
    </message>
</context>
<context>
    <name>CNormalTitleBar</name>
    <message>
        <source>Enable</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Reset to defaults</source>
        <translation>Reset to defaults</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Hide the properties</source>
        <translation>Hide the properties</translation>
    </message>
</context>
<context>
    <name>CPackageHeaderView</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source> Export</source>
        <translation> Export</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Pack name</source>
        <translation>Pack name</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Creation date</source>
        <translation>Creation date</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>CPackageTreeView</name>
    <message>
        <source>Cabinet library</source>
        <translation>Cabinet library</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Add...</translation>
    </message>
    <message>
        <source>Failed to import the cabinet pack.</source>
        <translation>Failed to import the cabinet pack.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>The file is not a cabinet pack.</source>
        <translation>The file is not a cabinet pack.</translation>
    </message>
    <message>
        <source>The pack is damaged: a checksum does not match its contents.</source>
        <translation>The pack is damaged: a checksum does not match its contents.</translation>
    </message>
    <message>
        <source>The pack is damaged: it is cut short or cannot be unpacked.</source>
        <translation>The pack is damaged: it is cut short or cannot be unpacked.</translation>
    </message>
    <message>
        <source>The pack names files outside its own folder.</source>
        <translation>The pack names files outside its own folder.</translation>
    </message>
    <message>
        <source>The pack has no readable manifest.</source>
        <translation>The pack has no readable manifest.</translation>
    </message>
    <message>
        <source>The pack&apos;s manifest is of a format this program does not read.</source>
        <translation>The pack&apos;s manifest is of a format this program does not read.</translation>
    </message>
    <message>
        <source>The pack&apos;s manifest names no pack id.</source>
        <translation>The pack&apos;s manifest names no pack id.</translation>
    </message>
    <message>
        <source>The pack is larger than the cabinet library takes.</source>
        <translation>The pack is larger than the cabinet library takes.</translation>
    </message>
    <message>
        <source>The cabinet library cannot take the pack: its files could not be stored in the library folder.</source>
        <translation>The cabinet library cannot take the pack: its files could not be stored in the library folder.</translation>
    </message>
    <message>
        <source>The cabinet pack was imported here, but the processor did not take it.</source>
        <translation>The cabinet pack was imported here, but the processor did not take it.</translation>
    </message>
    <message>
        <source>After a restart, processor mode lists only the packs the processor holds.</source>
        <translation>After a restart, processor mode lists only the packs the processor holds.</translation>
    </message>
    <message>
        <source>Remove cabinet packs</source>
        <translation>Remove cabinet packs</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all the selected packs?</source>
        <translation>Are you sure you want to delete all the selected packs?</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Failed to export the cabinet pack.</source>
        <translation>Failed to export the cabinet pack.</translation>
    </message>
    <message>
        <source>A cabinet type of the pack holds a value outside its range.</source>
        <translation>A cabinet type of the pack holds a value outside its range.</translation>
    </message>
    <message>
        <source>A cabinet type of the pack</source>
        <translation>A cabinet type of the pack</translation>
    </message>
    <message>
        <source>The cabinet type %1</source>
        <translation>The cabinet type %1</translation>
    </message>
    <message>
        <source>%1 gives %2 as %3; it must lie between %4 and %5.</source>
        <translation>%1 gives %2 as %3; it must lie between %4 and %5.</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of a cabinet type of the pack is for cards of another size.</source>
        <translation>The receiving-card parameter file of a cabinet type of the pack is for cards of another size.</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</source>
        <translation>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</translation>
    </message>
</context>
<context>
    <name>CProcessorBasicControl</name>
    <message>
        <source>Update done</source>
        <translation>Update done</translation>
    </message>
</context>
<context>
    <name>CRWChromaDataDialog</name>
    <message>
        <source>Writing gamut data,
cabinets left: %1</source>
        <translation>Writing gamut data,
cabinets left: %1</translation>
    </message>
    <message>
        <source>Reading the cabinets back,
cabinets left: %1</source>
        <translation>Reading the cabinets back,
cabinets left: %1</translation>
    </message>
    <message>
        <source>Gamut data are being written to the cabinets.</source>
        <translation>Gamut data are being written to the cabinets.</translation>
    </message>
    <message>
        <source>The window closes when the write has ended.</source>
        <translation>The window closes when the write has ended.</translation>
    </message>
    <message>
        <source>Read/Write cabinet gamut data</source>
        <translation>Read/Write cabinet gamut data</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>Reread</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Brightness(from module)</source>
        <translation>Brightness(from module)</translation>
    </message>
    <message>
        <source>Brightness(from receiver)</source>
        <translation>Brightness(from receiver)</translation>
    </message>
    <message>
        <source>Chroma(from module)</source>
        <translation>Chroma(from module)</translation>
    </message>
    <message>
        <source>Chroma(from receiver)</source>
        <translation>Chroma(from receiver)</translation>
    </message>
    <message>
        <source>Reread cabinet gamut data</source>
        <translation>Reread cabinet gamut data</translation>
    </message>
    <message>
        <source>Write gamut data to cabinet</source>
        <translation>Write gamut data to cabinet</translation>
    </message>
    <message>
        <source>Calibration mode</source>
        <translation>Calibration mode</translation>
    </message>
    <message>
        <source>Write cabinet gamut data</source>
        <translation>Write cabinet gamut data</translation>
    </message>
    <message>
        <source>Successfully wrote gamut data to cabinet.</source>
        <translation>Successfully wrote gamut data to cabinet.</translation>
    </message>
    <message>
        <source>Failed to write gamut data to cabinet.</source>
        <translation>Failed to write gamut data to cabinet.</translation>
    </message>
    <message>
        <source>Cannot import file</source>
        <translation>Cannot import file</translation>
    </message>
    <message>
        <source>Fail to import the file.</source>
        <translation>Fail to import the file.</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>The file is not a gamut file.</source>
        <translation>The file is not a gamut file.</translation>
    </message>
    <message>
        <source>The file is cut short or damaged.</source>
        <translation>The file is cut short or damaged.</translation>
    </message>
    <message>
        <source>A field of the gamut data is missing.</source>
        <translation>A field of the gamut data is missing.</translation>
    </message>
    <message>
        <source>A field of the gamut data is not a number.</source>
        <translation>A field of the gamut data is not a number.</translation>
    </message>
    <message>
        <source>A value is out of range: Lv takes 0 to %1, x 0 to %2 and y 0 to %3.</source>
        <translation>A value is out of range: Lv takes 0 to %1, x 0 to %2 and y 0 to %3.</translation>
    </message>
    <message>
        <source>Cannot export file</source>
        <translation>Cannot export file</translation>
    </message>
    <message>
        <source>Fail to export the file.</source>
        <translation>Fail to export the file.</translation>
    </message>
    <message>
        <source>Failed to read gamut data from cabinet.</source>
        <translation>Failed to read gamut data from cabinet.</translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut read. The values shown are kept.</source>
        <translation>
            <numerusform>%n cabinet of %1 does not answer the gamut read. The values shown are kept.</numerusform>
            <numerusform>%n cabinets of %1 do not answer the gamut read. The values shown are kept.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut write.</source>
        <translation>
            <numerusform>%n cabinet of %1 does not answer the gamut write.</numerusform>
            <numerusform>%n cabinets of %1 do not answer the gamut write.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the gamut write.</source>
        <translation>
            <numerusform>%n module of %1 does not answer the gamut write.</numerusform>
            <numerusform>%n modules of %1 do not answer the gamut write.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the read-back.</source>
        <translation>
            <numerusform>%n cabinet of %1 does not answer the read-back.</numerusform>
            <numerusform>%n cabinets of %1 do not answer the read-back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 read back other gamut data.</source>
        <translation>
            <numerusform>%n cabinet of %1 reads back other gamut data.</numerusform>
            <numerusform>%n cabinets of %1 read back other gamut data.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 read back other gamut data.</source>
        <translation>
            <numerusform>%n module of %1 reads back other gamut data.</numerusform>
            <numerusform>%n modules of %1 read back other gamut data.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the gamut read. No values are shown.</source>
        <translation>
            <numerusform>%n cabinet of %1 does not answer the gamut read. No values are shown.</numerusform>
            <numerusform>%n cabinets of %1 do not answer the gamut read. No values are shown.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reading gamut data from the cabinets,
please wait a moment...</source>
        <translation>Reading gamut data from the cabinets,
please wait a moment...</translation>
    </message>
</context>
<context>
    <name>CRWChromaDataTableWidget</name>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Without calibration</source>
        <translation>Without calibration</translation>
    </message>
    <message>
        <source>With calibration</source>
        <translation>With calibration</translation>
    </message>
    <message>
        <source>Measuring colors...</source>
        <translation>Measuring colors...</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Lv</source>
        <translation>Lv</translation>
    </message>
</context>
<context>
    <name>CRWModuleCurrentGainDialog</name>
    <message>
        <source>View from front</source>
        <translation>View from front</translation>
    </message>
    <message>
        <source>View from back</source>
        <translation>View from back</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>Reread</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Read/Write module current gain</source>
        <translation>Read/Write module current gain</translation>
    </message>
    <message>
        <source>Write same current gains to all modules</source>
        <translation>Write same current gains to all modules</translation>
    </message>
    <message>
        <source>Reread module current gains</source>
        <translation>Reread module current gains</translation>
    </message>
    <message>
        <source>Write current gains to module</source>
        <translation>Write current gains to module</translation>
    </message>
    <message>
        <source>Read success: Panel %1 module at row %2, column %3.
</source>
        <translation>Read success: Panel %1 module at row %2, column %3.
</translation>
    </message>
    <message>
        <source>Read failed: Panel %1 hasn&apos;t got the &apos;Module current gains&apos; parameter enabled for the module at row %2, column %3.
</source>
        <translation>Read failed: Panel %1 hasn&apos;t got the &apos;Module current gains&apos; parameter enabled for the module at row %2, column %3.
</translation>
    </message>
    <message>
        <source>Not shown: Panel %1 module at row %2, column %3 lies outside the module grid.
</source>
        <translation>Not shown: Panel %1 module at row %2, column %3 lies outside the module grid.
</translation>
    </message>
    <message>
        <source>Write current gains</source>
        <translation>Write current gains</translation>
    </message>
    <message>
        <source>Successfully wrote current gains to module.</source>
        <translation>Successfully wrote current gains to module.</translation>
    </message>
    <message>
        <source>Failed to write current gains to module.</source>
        <translation>Failed to write current gains to module.</translation>
    </message>
    <message>
        <source>The cabinet does not answer.</source>
        <translation>The cabinet does not answer.</translation>
    </message>
    <message>
        <source>Read failed: Panel %1. %2
</source>
        <translation>Read failed: Panel %1. %2
</translation>
    </message>
    <message>
        <source>Read current gains</source>
        <translation>Read current gains</translation>
    </message>
    <message>
        <source>Failed to read current gains from module.</source>
        <translation>Failed to read current gains from module.</translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the read.</source>
        <translation>
            <numerusform>%n module of %1 does not answer the read.</numerusform>
            <numerusform>%n modules of %1 do not answer the read.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CRWModuleUIDDialog</name>
    <message>
        <source>View from front</source>
        <translation>View from front</translation>
    </message>
    <message>
        <source>View from back</source>
        <translation>View from back</translation>
    </message>
    <message>
        <source>TTB LTR column topology</source>
        <translation>TTB LTR column topology</translation>
    </message>
    <message>
        <source>TTB RTL column topology</source>
        <translation>TTB RTL column topology</translation>
    </message>
    <message>
        <source>BTT LTR column topology</source>
        <translation>BTT LTR column topology</translation>
    </message>
    <message>
        <source>BTT RTL column topology</source>
        <translation>BTT RTL column topology</translation>
    </message>
    <message>
        <source>LTR TTB row topology</source>
        <translation>LTR TTB row topology</translation>
    </message>
    <message>
        <source>RTL TTB row topology</source>
        <translation>RTL TTB row topology</translation>
    </message>
    <message>
        <source>LTR BTT row topology</source>
        <translation>LTR BTT row topology</translation>
    </message>
    <message>
        <source>RTL BTT row topology</source>
        <translation>RTL BTT row topology</translation>
    </message>
    <message>
        <source>TTB LTR snake topology</source>
        <translation>TTB LTR snake topology</translation>
    </message>
    <message>
        <source>TTB RTL snake topology</source>
        <translation>TTB RTL snake topology</translation>
    </message>
    <message>
        <source>BTT LTR snake topology</source>
        <translation>BTT LTR snake topology</translation>
    </message>
    <message>
        <source>BTT RTL snake topology</source>
        <translation>BTT RTL snake topology</translation>
    </message>
    <message>
        <source>LTR TTB snake topology</source>
        <translation>LTR TTB snake topology</translation>
    </message>
    <message>
        <source>RTL TTB snake topology</source>
        <translation>RTL TTB snake topology</translation>
    </message>
    <message>
        <source>LTR BTT snake topology</source>
        <translation>LTR BTT snake topology</translation>
    </message>
    <message>
        <source>RTL BTT snake topology</source>
        <translation>RTL BTT snake topology</translation>
    </message>
    <message>
        <source>Auto-populate</source>
        <translation>Auto-populate</translation>
    </message>
    <message>
        <source>Reread</source>
        <translation>Reread</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Read/Write module S/N</source>
        <translation>Read/Write module S/N</translation>
    </message>
    <message>
        <source>Scan order: </source>
        <translation>Scan order: </translation>
    </message>
    <message>
        <source>Auto-populate S/N</source>
        <translation>Auto-populate S/N</translation>
    </message>
    <message>
        <source>Reread module S/N</source>
        <translation>Reread module S/N</translation>
    </message>
    <message>
        <source>Save S/N</source>
        <translation>Save S/N</translation>
    </message>
    <message>
        <source>Write module S/N</source>
        <translation>Write module S/N</translation>
    </message>
    <message>
        <source>Fail to write module S/N to cabinet %1 due to repeated S/N.</source>
        <translation>Fail to write module S/N to cabinet %1 due to repeated S/N.</translation>
    </message>
    <message>
        <source>Successfully wrote module S/N.</source>
        <translation>Successfully wrote module S/N.</translation>
    </message>
    <message>
        <source>Failed to write module S/N.</source>
        <translation>Failed to write module S/N.</translation>
    </message>
    <message>
        <source>The cabinet does not answer.</source>
        <translation>The cabinet does not answer.</translation>
    </message>
    <message>
        <source>The S/N could not be sent to every module.</source>
        <translation>The S/N could not be sent to every module.</translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not hold the S/N typed.</source>
        <translation>
            <numerusform>%n module of %1 does not hold the S/N typed.</numerusform>
            <numerusform>%n modules of %1 do not hold the S/N typed.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n module(s) of %1 do not answer the read-back.</source>
        <translation>
            <numerusform>%n module of %1 does not answer the read-back.</numerusform>
            <numerusform>%n modules of %1 do not answer the read-back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CReadCaliDataDialog</name>
    <message>
        <source>Read chroma calibration data</source>
        <translation>Read chroma calibration data</translation>
    </message>
    <message>
        <source>Read brightness calibration data</source>
        <translation>Read brightness calibration data</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Cabinet</source>
        <translation>Cabinet</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Read</translation>
    </message>
</context>
<context>
    <name>CReadCaliListHeader</name>
    <message>
        <source>Module S/N</source>
        <translation>Module S/N</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>String pos</source>
        <translation>String pos</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>Cabinet S/N</translation>
    </message>
    <message>
        <source>Click to locate the module where the calibration data read failed</source>
        <translation>Click to locate the module where the calibration data read failed</translation>
    </message>
    <message>
        <source>Click to locate the cabinet where the calibration data read failed</source>
        <translation>Click to locate the cabinet where the calibration data read failed</translation>
    </message>
</context>
<context>
    <name>CReadCaliListView</name>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>Fail</translation>
    </message>
</context>
<context>
    <name>CReceiverListHeader</name>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>String position</source>
        <translation>String position</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>S/N</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Error/Total packets</source>
        <translation>Error/Total packets</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Failed module</source>
        <translation>Failed module</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidity</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Timestamp</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
</context>
<context>
    <name>CReceiverListView</name>
    <message>
        <source>Succeeded</source>
        <translation>Succeeded</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>Restarting</translation>
    </message>
    <message>
        <source>Detecting</source>
        <translation>Detecting</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>Writing</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>Half-written</source>
        <translation>Half-written</translation>
    </message>
    <message>
        <source>Not configured: the card did not answer, so what it holds is not known.</source>
        <translation>Not configured: the card did not answer, so what it holds is not known.</translation>
    </message>
    <message>
        <source>Not configured: a write to the card was refused.</source>
        <translation>Not configured: a write to the card was refused.</translation>
    </message>
    <message>
        <source>Not configured: the card reads back none of what was sent.</source>
        <translation>Not configured: the card reads back none of what was sent.</translation>
    </message>
    <message>
        <source>Half-written: the card holds only part of what was sent. Configure it again to repair it.</source>
        <translation>Half-written: the card holds only part of what was sent. Configure it again to repair it.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>No answer</translation>
    </message>
</context>
<context>
    <name>CSearchBox</name>
    <message>
        <source>Search...</source>
        <translation>Search...</translation>
    </message>
</context>
<context>
    <name>CTQMenuBar</name>
    <message>
        <source>Send mode</source>
        <translation>Send mode</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Network interface mode</source>
        <translation>Network interface mode</translation>
    </message>
    <message>
        <source>Processor mode</source>
        <translation>Processor mode</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>Cabinet library...</source>
        <translation>Cabinet library...</translation>
    </message>
    <message>
        <source>Show Fahrenheit(ºF)</source>
        <translation>Show Fahrenheit(ºF)</translation>
    </message>
    <message>
        <source>Read/Write module S/N...</source>
        <translation>Read/Write module S/N...</translation>
    </message>
    <message>
        <source>Read/Write module current gain...</source>
        <translation>Read/Write module current gain...</translation>
    </message>
    <message>
        <source>Read/Write cabinet gamut data...</source>
        <translation>Read/Write cabinet gamut data...</translation>
    </message>
    <message>
        <source>Read/Write brightness calibration data</source>
        <translation>Read/Write brightness calibration data</translation>
    </message>
    <message>
        <source>Read...</source>
        <translation>Read...</translation>
    </message>
    <message>
        <source>Write...</source>
        <translation>Write...</translation>
    </message>
    <message>
        <source>Read/Write chroma calibration data</source>
        <translation>Read/Write chroma calibration data</translation>
    </message>
    <message>
        <source>Configure cabinet parameters...</source>
        <translation>Configure cabinet parameters...</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>No program on this system opens %1.</source>
        <translation>No program on this system opens %1.</translation>
    </message>
</context>
<context>
    <name>CTQSidePanelView</name>
    <message>
        <source>Write cabinet S/N</source>
        <translation>Write cabinet S/N</translation>
    </message>
    <message>
        <source>Failed to write cabinet S/N.</source>
        <translation>Failed to write cabinet S/N.</translation>
    </message>
    <message>
        <source>The cabinet does not confirm the write.</source>
        <translation>The cabinet does not confirm the write.</translation>
    </message>
    <message>
        <source>The cabinet does not answer the read-back.</source>
        <translation>The cabinet does not answer the read-back.</translation>
    </message>
    <message>
        <source>The cabinet reads back another S/N.</source>
        <translation>The cabinet reads back another S/N.</translation>
    </message>
    <message>
        <source>Failed to set the brightness.</source>
        <translation>Failed to set the brightness.</translation>
    </message>
    <message>
        <source>Cabinet type</source>
        <translation>Cabinet type</translation>
    </message>
    <message>
        <source>Cabinet pack</source>
        <translation>Cabinet pack</translation>
    </message>
    <message>
        <source>Cabinet S/N</source>
        <translation>Cabinet S/N</translation>
    </message>
    <message>
        <source>Test pattern</source>
        <translation>Test pattern</translation>
    </message>
    <message>
        <source>Calibration mode</source>
        <translation>Calibration mode</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation>Update firmware</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>Restore factory settings</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>Configure cabinet parameters</source>
        <translation>Configure cabinet parameters</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>Cabinet parameters will be written to the receiver card after ticking the checkbox.</source>
        <translation>Cabinet parameters will be written to the receiver card after ticking the checkbox.</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Identify</source>
        <translation>Identify</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Grayscale ramp</source>
        <translation>Grayscale ramp</translation>
    </message>
    <message>
        <source>Scrolling grayscale ramp</source>
        <translation>Scrolling grayscale ramp</translation>
    </message>
    <message>
        <source>Scrolling lines(Horizontal)</source>
        <translation>Scrolling lines(Horizontal)</translation>
    </message>
    <message>
        <source>Scrolling lines(Vertical)</source>
        <translation>Scrolling lines(Vertical)</translation>
    </message>
    <message>
        <source>Diagonal scrolling lines(45 degrees)</source>
        <translation>Diagonal scrolling lines(45 degrees)</translation>
    </message>
    <message>
        <source>Diagonal scrolling lines(135 degrees)</source>
        <translation>Diagonal scrolling lines(135 degrees)</translation>
    </message>
    <message>
        <source>LDM coloring</source>
        <translation>LDM coloring</translation>
    </message>
    <message>
        <source>Red ramp</source>
        <translation>Red ramp</translation>
    </message>
    <message>
        <source>Green ramp</source>
        <translation>Green ramp</translation>
    </message>
    <message>
        <source>Blue ramp</source>
        <translation>Blue ramp</translation>
    </message>
    <message>
        <source>Scrolling red ramp</source>
        <translation>Scrolling red ramp</translation>
    </message>
    <message>
        <source>Scrolling green ramp</source>
        <translation>Scrolling green ramp</translation>
    </message>
    <message>
        <source>Scrolling blue ramp</source>
        <translation>Scrolling blue ramp</translation>
    </message>
    <message>
        <source>Checkerboard</source>
        <translation>Checkerboard</translation>
    </message>
    <message>
        <source>Scrolling checkerboard</source>
        <translation>Scrolling checkerboard</translation>
    </message>
    <message>
        <source>Cycle patterns</source>
        <translation>Cycle patterns</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Brightness(from module)</source>
        <translation>Brightness(from module)</translation>
    </message>
    <message>
        <source>Brightness(from receiver)</source>
        <translation>Brightness(from receiver)</translation>
    </message>
    <message>
        <source>Chroma(from module)</source>
        <translation>Chroma(from module)</translation>
    </message>
    <message>
        <source>Chroma(from receiver)</source>
        <translation>Chroma(from receiver)</translation>
    </message>
    <message>
        <source>An unconnected cabinet exists.</source>
        <translation>An unconnected cabinet exists.</translation>
    </message>
    <message>
        <source>Simultaneously upgrading different types of receiver cards is not supported.</source>
        <translation>Simultaneously upgrading different types of receiver cards is not supported.</translation>
    </message>
    <message>
        <source>High cable error rate. The firmware can&apos;t be updated, so please reset.</source>
        <translation>High cable error rate. The firmware can&apos;t be updated, so please reset.</translation>
    </message>
    <message>
        <source>The firmware file is missing.</source>
        <translation>The firmware file is missing.</translation>
    </message>
    <message>
        <source>Invalid firmware file.</source>
        <translation>Invalid firmware file.</translation>
    </message>
    <message>
        <source>Cabinet firmware has been updated successfully. Please power off and restart.</source>
        <translation>Cabinet firmware has been updated successfully. Please power off and restart.</translation>
    </message>
    <message>
        <source>The cabinet at port %1, string position %2 does not answer.</source>
        <translation>The cabinet at port %1, string position %2 does not answer.</translation>
    </message>
    <message>
        <source>Reset the receiving cards&apos; error counters with the reset icon beside &quot;Error/Total packets&quot; in the card list, then update again.</source>
        <translation>Reset the receiving cards&apos; error counters with the reset icon beside &quot;Error/Total packets&quot; in the card list, then update again.</translation>
    </message>
    <message>
        <source>The cabinet pack holds no firmware for receiving cards of type %1.</source>
        <translation>The cabinet pack holds no firmware for receiving cards of type %1.</translation>
    </message>
    <message>
        <source>The firmware file %1 is missing.</source>
        <translation>The firmware file %1 is missing.</translation>
    </message>
    <message>
        <source>Not answering: %1.</source>
        <translation>Not answering: %1.</translation>
    </message>
    <message>
        <source>Writes refused: %1.</source>
        <translation>Writes refused: %1.</translation>
    </message>
    <message>
        <source>Read back different: %1.</source>
        <translation>Read back different: %1.</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is missing from its cabinet pack.</source>
        <translation>The receiving-card parameter file of %1 is missing from its cabinet pack.</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 cannot be read.</source>
        <translation>The receiving-card parameter file of %1 cannot be read.</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is invalid: it does not load.</source>
        <translation>The receiving-card parameter file of %1 is invalid: it does not load.</translation>
    </message>
    <message>
        <source>The cabinet parameters were not sent to the receiving cards.</source>
        <translation>The cabinet parameters were not sent to the receiving cards.</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</source>
        <translation>%1 is %2 x %3 pixels, but its receiving-card parameter file is for cards of %4 x %5 pixels.</translation>
    </message>
    <message>
        <source>The cabinet type %1</source>
        <translation>The cabinet type %1</translation>
    </message>
    <message>
        <source>The receiving-card parameter file of %1 is for cards of another size.</source>
        <translation>The receiving-card parameter file of %1 is for cards of another size.</translation>
    </message>
    <message numerus="yes">
        <source>Half-written: %n; configure them again to repair them.</source>
        <translation>
            <numerusform>Half-written: %n; configure it again to repair it.</numerusform>
            <numerusform>Half-written: %n; configure them again to repair them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not updated because they stopped answering.</source>
        <translation>
            <numerusform>%n receiving card of %1 was not updated because it stopped answering.</numerusform>
            <numerusform>%n receiving cards of %1 were not updated because they stopped answering.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not configured.</source>
        <translation>
            <numerusform>%n receiving card of %1 was not configured.</numerusform>
            <numerusform>%n receiving cards of %1 were not configured.</numerusform>
        </translation>
    </message>
    <message>
        <source>nits</source>
        <translation>nits</translation>
    </message>
    <message>
        <source>The test pattern is set.</source>
        <translation>The test pattern is set.</translation>
    </message>
    <message>
        <source>Failed to set the test pattern.</source>
        <translation>Failed to set the test pattern.</translation>
    </message>
    <message>
        <source>The calibration mode is set.</source>
        <translation>The calibration mode is set.</translation>
    </message>
    <message>
        <source>Failed to set the calibration mode.</source>
        <translation>Failed to set the calibration mode.</translation>
    </message>
    <message>
        <source>The brightness is set.</source>
        <translation>The brightness is set.</translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 refused it.</source>
        <translation>
            <numerusform>%n cabinet of %1 refused it.</numerusform>
            <numerusform>%n cabinets of %1 refused it.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 do not answer the read-back; what they hold is not known.</source>
        <translation>
            <numerusform>%n cabinet of %1 does not answer the read-back; what it holds is not known.</numerusform>
            <numerusform>%n cabinets of %1 do not answer the read-back; what they hold is not known.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) of %1 read back something else, also after it was sent again.</source>
        <translation>
            <numerusform>%n cabinet of %1 read back something else, also after it was sent again.</numerusform>
            <numerusform>%n cabinets of %1 read back something else, also after it was sent again.</numerusform>
        </translation>
    </message>
    <message>
        <source>The cabinets do not confirm it; they may keep what they had.</source>
        <translation>The cabinets do not confirm it; they may keep what they had.</translation>
    </message>
    <message>
        <source>The selected receiving cards are of the types %1.</source>
        <translation>The selected receiving cards are of the types %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 were not updated.</source>
        <translation>
            <numerusform>%n receiving card of %1 was not updated.</numerusform>
            <numerusform>%n receiving cards of %1 were not updated.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not answering since the image went out: %1.</source>
        <translation>Not answering since the image went out: %1.</translation>
    </message>
    <message>
        <source>Sends refused: %1.</source>
        <translation>Sends refused: %1.</translation>
    </message>
    <message>
        <source>Answering without running the new firmware: %1.</source>
        <translation>Answering without running the new firmware: %1.</translation>
    </message>
    <message>
        <source>Reading back other than the image: %1.</source>
        <translation>Reading back other than the image: %1.</translation>
    </message>
    <message>
        <source>The firmware file failed its check: nothing was sent.</source>
        <translation>The firmware file failed its check: nothing was sent.</translation>
    </message>
    <message numerus="yes">
        <source>%n receiving card(s) of %1 are not known to be configured: they stopped answering.</source>
        <translation>
            <numerusform>%n receiving card of %1 is not known to be configured: it stopped answering.</numerusform>
            <numerusform>%n receiving cards of %1 are not known to be configured: they stopped answering.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) beside the chosen ones could not be checked: they may hold the brightness sent.</source>
        <translation>
            <numerusform>%n cabinet beside the chosen ones could not be checked: it may hold the brightness sent.</numerusform>
            <numerusform>%n cabinets beside the chosen ones could not be checked: they may hold the brightness sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and could not be put back.</source>
        <translation>
            <numerusform>%n cabinet not chosen took it as well (the frames choosing the cabinets were lost) and could not be put back.</numerusform>
            <numerusform>%n cabinets not chosen took it as well (the frames choosing the cabinets were lost) and could not be put back.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n cabinet(s) not chosen took it as well (the frames choosing the cabinets were lost) and were put back.</source>
        <translation>
            <numerusform>%n cabinet not chosen took it as well (the frames choosing the cabinets were lost) and was put back.</numerusform>
            <numerusform>%n cabinets not chosen took it as well (the frames choosing the cabinets were lost) and were put back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CTQToolBar</name>
    <message>
        <source>Select processor</source>
        <translation>Select processor</translation>
    </message>
    <message>
        <source>Select network interface</source>
        <translation>Select network interface</translation>
    </message>
    <message>
        <source>Detect</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>The card list now shows the cards of %1.</source>
        <translation>The card list now shows the cards of %1.</translation>
    </message>
    <message>
        <source>%1 no longer answers.</source>
        <translation>%1 no longer answers.</translation>
    </message>
    <message>
        <source>(Error)</source>
        <translation>(Error)</translation>
    </message>
    <message>
        <source>(Invalid)</source>
        <translation>(Invalid)</translation>
    </message>
    <message>
        <source>(Unconnected)</source>
        <translation>(Unconnected)</translation>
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
        <translation>Receiver count: %1</translation>
    </message>
    <message>
        <source>The processor does not answer its card queries in time.</source>
        <translation>The processor does not answer its card queries in time.</translation>
    </message>
    <message>
        <source>Update firmware</source>
        <translation>Update firmware</translation>
    </message>
    <message>
        <source>Cabinet firmware is updating.</source>
        <translation>Cabinet firmware is updating.</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>Cabinet configuration is in progress.</source>
        <translation>Cabinet configuration is in progress.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>An operation on the cabinets is still running.</source>
        <translation>An operation on the cabinets is still running.</translation>
    </message>
    <message>
        <source>The program closes when it has ended.</source>
        <translation>The program closes when it has ended.</translation>
    </message>
    <message numerus="yes">
        <source>Some cards answer too late: %n answer(s) came after the wait.</source>
        <translation>
            <numerusform>A card answers too late: %n answer came after the wait.</numerusform>
            <numerusform>Some cards answer too late: %n answers came after the wait.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some card answers could not be read: %n answer(s) were garbled.</source>
        <translation>
            <numerusform>A card answer could not be read: %n answer was garbled.</numerusform>
            <numerusform>Some card answers could not be read: %n answers were garbled.</numerusform>
        </translation>
    </message>
    <message>
        <source>Card %1 does not answer; the cards after it were asked.</source>
        <translation>Card %1 does not answer; the cards after it were asked.</translation>
    </message>
    <message>
        <source>Card %1 of port %2 does not answer; the cards after it were asked.</source>
        <translation>Card %1 of port %2 does not answer; the cards after it were asked.</translation>
    </message>
    <message numerus="yes">
        <source>%n more card(s) do not answer; the cards after them were asked.</source>
        <translation>
            <numerusform>%n more card does not answer; the cards after it were asked.</numerusform>
            <numerusform>%n more cards do not answer; the cards after them were asked.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Some cards may be missing: %n card queries were not answered.</source>
        <translation>
            <numerusform>A card may be missing: %n card query was not answered.</numerusform>
            <numerusform>Some cards may be missing: %n card queries were not answered.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CWriteCaliDataDialog</name>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High layer</source>
        <translation>High layer</translation>
    </message>
    <message>
        <source>Low layer</source>
        <translation>Low layer</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Cabinet</source>
        <translation>Cabinet</translation>
    </message>
    <message>
        <source>Write chroma calibration data</source>
        <translation>Write chroma calibration data</translation>
    </message>
    <message>
        <source>Write brightness calibration data</source>
        <translation>Write brightness calibration data</translation>
    </message>
    <message>
        <source>SCL IC FCCL</source>
        <translation>SCL IC FCCL</translation>
    </message>
    <message>
        <source>XM low brightness</source>
        <translation>XM low brightness</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Write to module</source>
        <translation>Write to module</translation>
    </message>
    <message>
        <source>Write to cabinet</source>
        <translation>Write to cabinet</translation>
    </message>
    <message>
        <source>File location</source>
        <translation>File location</translation>
    </message>
    <message>
        <source>Options switching</source>
        <translation>Options switching</translation>
    </message>
    <message>
        <source>There are calibration data not written. Continue switching?</source>
        <translation>There are calibration data not written. Continue switching?</translation>
    </message>
    <message>
        <source>This will simultaneously write the calibration data in all tabs. Continue?</source>
        <translation>This will simultaneously write the calibration data in all tabs. Continue?</translation>
    </message>
    <message>
        <source>This will write the calibration data in the %1 tab. Continue?</source>
        <translation>This will write the calibration data in the %1 tab. Continue?</translation>
    </message>
    <message numerus="yes">
        <source>These files cannot be read: they cannot be opened, or they are no calibration files or are damaged.</source>
        <translation>
            <numerusform>This file cannot be read: it cannot be opened, or it is no calibration file or is damaged.</numerusform>
            <numerusform>These files cannot be read: they cannot be opened, or they are no calibration files or are damaged.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed to write calibration data to %n module(s)</source>
        <translation>
            <numerusform>Failed to write calibration data to %n module</numerusform>
            <numerusform>Failed to write calibration data to %n modules</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Failed to write calibration data to %n cabinet(s)</source>
        <translation>
            <numerusform>Failed to write calibration data to %n cabinet</numerusform>
            <numerusform>Failed to write calibration data to %n cabinets</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Import...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>Tier 1</source>
        <translation>Tier 1</translation>
    </message>
    <message>
        <source> No signal</source>
        <translation> No signal</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Export...</translation>
    </message>
</context>
<context>
    <name>hwbridge::CNoAdapterWindow</name>
    <message>
        <source>Receiver parameters</source>
        <translation>Receiver parameters</translation>
    </message>
    <message>
        <source>No receiving-card adapter library is installed on this computer, so the cabinet parameters cannot be configured here.</source>
        <translation>No receiving-card adapter library is installed on this computer, so the cabinet parameters cannot be configured here.</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Network interface</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>Processor</translation>
    </message>
    <message>
        <source>Network adapter</source>
        <translation>Network adapter</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Processor address</source>
        <translation>Processor address</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tqcali</name>
    <message>
        <source>Reading the modules&apos; S/N,
please wait a moment...</source>
        <translation>Reading the modules&apos; S/N,
please wait a moment...</translation>
    </message>
</context>
</TS>
