<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright (C) Velmora. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.5.7&lt;/b&gt;&lt;br/&gt;Control-table files are written safely and a failed save is reported.&lt;br/&gt;Update offers show the new version before installing.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.5.0&lt;/b&gt;&lt;br/&gt;Modbus RTU connections.&lt;br/&gt;Encoder battery change assistant.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.0.0&lt;/b&gt;&lt;br/&gt;Firmware update of all found devices at once.&lt;br/&gt;Keyboard shortcuts that write a value to the current device.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.0.0.0&lt;/b&gt;&lt;br/&gt;First release of Kestrix Quillon 2.0.&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutFirmwareDialog</name>
    <message>
        <source>About Kestrix Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgingFile</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sequence could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PWM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AngleEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-90°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◀</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>▶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BackupPort</name>
    <message>
        <source>Restore Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : File Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Not Valid File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Port Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Device Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Model Number is not same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Torque Off Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : %1 Restore Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : ID Change Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Protocol Type Change Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error : Baud Rate Change Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationDialog</name>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration is successfully completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationFinishWidget</name>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration is successfully completed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationPortWidget</name>
    <message>
        <source>Select Communication Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;#ff0000&quot;&gt;Only ONE(1)&lt;/font&gt; Kestrix must be connected to the selected port when calibrating Kestrix.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationProgressWidget</name>
    <message>
        <source>Installing Calibration Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please turn off the power to Kestrix and wait for a few seconds, then turn on the power.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do NOT turn off the power or unplug the cable until the process is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationSelectWidget</name>
    <message>
        <source>Select Kestrix to Calibrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting incorrect model may cause malfunction or hardware damage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationStartWiget</name>
    <message>
        <source>Start Kestrix Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT unplug USB2Kestrix or Portavo from PC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT cut off the power to Kestrix unless instructed to do so.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Please use proper tool for calibration to avoid malfunction.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationStepWidget</name>
    <message>
        <source>Calibration Step 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 1st position(6 o’clock), then click “OK” button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Step 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 2nd position(3 o’clock), then click “OK” button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Step 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 3rd position(12 o’clock), then click “OK” button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Step 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 4th position(9 o’clock), then click “OK” button.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControlOptionWidget</name>
    <message>
        <source>Select data format to display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select item to control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select item to display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Easy Dial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CCW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity/Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControlWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Easy Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ID:%1] TIME OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ID:%1] ERROR</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControllerDialog</name>
    <message>
        <source>Controller Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedforward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PI Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PID Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DCSettingsDialog</name>
    <message>
        <source>DC Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pole Pair :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max Speed :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rated Current :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inductance :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inertia :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque Constant :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Up Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Rate :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Bits :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S-turn Bits :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M-turn Bits :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S-turn LSB Number :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M-turn MSB Number :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count Mode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commutation Mode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electrical Angle Current :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electrical Angle Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electrical Angle Offset :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2625</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numerator :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denominator :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Current Rate :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Current Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output 1 Mode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output 2 Mode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output 3 Mode :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brake On Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brake Off Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DcErrorHistoryDialog</name>
    <message>
        <source>DC Error History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DefaultView</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevelopOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Interval :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Interval :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Delay :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis Marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceHeader</name>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hybrid Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hybrid Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Hybrid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>Firmware update is available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DumpOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump item settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval Time :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>us</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EasyWidget</name>
    <message>
        <source>Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque On at Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque On by Goal Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operating Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experimental S.BUS is an experimental protocol and may not fully support all the features of S.BUS and also may not be fully compatible with other 3rd party devices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experimental iBUS is an experimental protocol and may not fully support all the features of iBUS and also may not be fully compatible with other 3rd party devices. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device did not confirm the new %1 in time.
The settings after it were not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When changing the ID, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When changing the baudrate, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Modbus, ID 0 is not allowed.
Please try again with another ID.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorButton</name>
    <message>
        <source>Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negative ACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overheating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CRC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FftDialog</name>
    <message>
        <source>FFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency [Hz]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save PNG File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be saved to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareDialog</name>
    <message>
        <source>Retains ALL EEPROM after update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Good Luck!~</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- ID, Baud Rate, Protocol Type are always retained.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select Kestrix.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Succeed to install Firmware!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to install Firmware!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareFinishWidget</name>
    <message>
        <source>Congratulations!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Succeed to install Firmware!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareInfoWidget</name>
    <message>
        <source>Firmware Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Current Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Current Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareListWidget</name>
    <message>
        <source>Select Firmware Version to Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareOutcome</name>
    <message>
        <source>%1, ID %2 on %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware installation did not end in time and was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its port stays in use until it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwarePortWidget</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;Only ONE(1)&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; Kestrix must be connected to the selected port when recoverying the firmware.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting multiple Kestrix may cause malfunction or hardware damage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Communication Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;Only ONE(1)&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; Controller must be connected to the selected port when recoverying the firmware.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you are using the Micro-USB cable, Do not connect a Bluetooth module.
- Disconnect the controller from the PC.
- Power off the controller.
- Hold the user button and power on the controller.
- Check for the green LED ON and release the user button.
- Connect the controller to the PC.
- Click on [Next].</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareProgressWidget</name>
    <message>
        <source>Do NOT turn off the power or unplug the cable until the process is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please turn off the power to Kestrix and wait for a few seconds, then turn on the power.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device may now listen at %1 bps with protocol %2. Firmware Recovery can bring it back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareSelectWidget</name>
    <message>
        <source>Select Model to Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot;font-weight:600; color:#ff0000;&quot;&gt;Selecting incorrect model may cause malfunction or hardware damage.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareStartWidget</name>
    <message>
        <source>Start Firmware Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT unplug USB2Kestrix or Portavo from PC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT cut off power to Kestrix unless instructed to do so.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retains control table values after update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Firmware is installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERR: At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERR: At update, there should be NO same ID at 57600 bps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlagEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GamepadOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polling Rate :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GaugeEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◀</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>▶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GraphOptionWidget</name>
    <message>
        <source>Graph settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication Interval :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(1 ~ 1000 ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Maximum storage time is proportional to the interval time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read selected items only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with Aging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture in Print mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Interval can differ by baudrate and the hardware spec of the PC.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GraphWidget</name>
    <message>
        <source>Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ID:%1] TIME OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ID:%1] ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph - Logging [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save PNG File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be saved to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file %1 could not be opened.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save CSV File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdRecoveryDialog</name>
    <message>
        <source>ID Inspection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;[Precautions]&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;&lt;span style=&quot;color:#d50000;&quot;&gt;- This feature supports up to 30 Kestrix modules in the network.&lt;/span&gt;&lt;/b&gt;&lt;br/&gt;&lt;b&gt;- Please check the supported Protocol, Model and Firmware version.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;* Supported Protocols&lt;br/&gt;&amp;nbsp;&amp;nbsp;Protocol 2.0&lt;/p&gt;&lt;p&gt;* Supported Models&lt;br/&gt;&amp;nbsp;&amp;nbsp;Brisk series: firmware 41 or later&lt;br/&gt;&amp;nbsp;&amp;nbsp;Corvan series: firmware 10 or later&lt;br/&gt;&amp;nbsp;&amp;nbsp;Lumo series: firmware 3 or later&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you select any item in the list, the Kestrix will blink.
Check the location of the connected Kestrix through the LED.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID Inspection is Completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step 1 - Scan Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step 2 - Scan Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step 3 - ID Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix could not be found.
Please check the supported model and firmware version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not open %1, %2 bps!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IntView</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IpEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KesFirmware</name>
    <message>
        <source>Port Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Not Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Type is Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Init Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Reboot Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Entry Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Transfer Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Restart Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Restart Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Torque Off Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Image Too Large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled before it started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KsClearDialog</name>
    <message>
        <source>Encoder Battery Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Encoder Battery Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- When this operation is performed, the number of multi-turn becomes &apos;0&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;- For reducer system, move to the &lt;font color=&quot;red&quot;&gt;zero position (Home Position)&lt;/font&gt; before proceeding.&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;※ The zero position can be misaligned.&lt;/font&gt;&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to start Encoder Battery Change?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace the used battery with a new one and click the Next button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Battery Change is successfully completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prev</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Battery Change is failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LimitDialog</name>
    <message>
        <source>Limit Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PWM Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoggingOptionWidget</name>
    <message>
        <source>Logging Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging Packet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Labs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Self-Diagnosis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>한국어</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DC Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DC Error History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID Inspection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore EEPROM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Torque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity/Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Multiturn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiturn Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Battery Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to selected Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Graph window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Packet window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Firmware Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Firmware Update All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>News</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear error count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol version is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate is not set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0 is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates for Kestrax Quillon 2.0 are available!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Version : %1
Do you want to install now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maintenance tool could not be started.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Firmware is installed.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware is up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Error Status is not normal.
Please try again with normal status.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At update, there should be NO same ID at 57600 bps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This function works only in Torque Off state.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The control table could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <comment>graph</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <comment>motor</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some of scan settings are missing. Please check scan options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The options file could not be read, so the options start afresh.
The unreadable file could not be kept aside and will be replaced when the options are next saved:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The options file could not be read, so the options start afresh.
The unreadable file has been kept as:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The options could not be saved to:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelSelectDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MotionAgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>InPos Interval : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moving Status :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goal Position :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Velocity :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile Acceleration :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pos1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accel1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vel1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pos%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accel%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vel%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultiAgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PWM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Bus Watchdog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultiGraphOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Communication Interval :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(1 ~ 1000 ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with Multi-Aging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Fast protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewsDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketBulkReadWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketBulkWriteWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketDefaultWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketFc03Widget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketFc06Widget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketFc16Widget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketFilterDialog</name>
    <message>
        <source>Packet Filter Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketIdWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketInputDialog</name>
    <message>
        <source>Add to preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input title of preset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketListDialog</name>
    <message>
        <source>Preset List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketMonitorOptionWidget</name>
    <message>
        <source>Packet Monitor settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketPlayDialog</name>
    <message>
        <source>Packet Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketRawWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto CRC/Checksum</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketReadWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketSyncReadWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketSyncWriteWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketWidget</name>
    <message>
        <source>Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2bps Open Succeed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2bps Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port Closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Not Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Holding Registers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Single Register</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write Multiple Registers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save CSV File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The packets could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file %1 could not be opened.
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - Logging [%1]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketWriteWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortOptionWidget</name>
    <message>
        <source>Data Bits :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Bits :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow Control :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware (RTS/CTS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software (XON/XOFF)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProductView</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultFilterDialog</name>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResultViewDialog</name>
    <message>
        <source>Self-Diagnosis Result Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;INTERNAL USE ONLY&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Infomation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model Name :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FW Version :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAT (*.dat)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Open Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Model Number : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 bps, Protocol %3, ID: %4 Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2, %3 bps, Protocol %4, ID: %5 Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 bps, Modbus, ID: %3 Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 bps Connection failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed(%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanOptionWidget</name>
    <message>
        <source>Select protocol to scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select port to scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select baudrate to scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set ID range to scan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScanPort</name>
    <message>
        <source>Protocol %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelfDiagnosisDialog</name>
    <message>
        <source>Self-Diagnosis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Self-Diagnosis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- Remove all attachment from Kestrix horn.&lt;/font&gt;&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- Kestrix will be factory reset after the diagnosis.&lt;/font&gt;&lt;b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- There are several questions to be answered during the test.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Only ONE(1) Kestrix must be connected for the diagnosis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to start Self-Diagnosis?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Infomation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm the Model Name and Firmware Version of Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model Name : 
Firmware Version : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Hardware Error Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Error Status is loaded.
Hover over the item to display the description.
Please correct the error if there’s any before proceed.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overload Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect persistent load that exceeds maximum output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Electrical Shock Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect electric shock on the circuit or insufficient power to operate the motor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Encoder Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect malfunction of the motor encoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OverHeating Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect internal temperature exceeds the configured operating temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Hall Sensor Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor hall sensor value exceeds normal range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Voltage Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect input voltage exceeds the configured operating voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Operating Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the operating temperature.
For accurate performance test, please adjust to room temperature.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Input Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recommended voltage for this product is 12V.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please set the recommended voltage for accurate performance test.
Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the LED on Kestrix blinking?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARNING : Once you click the answer button below, Kestrix will rotate to check the calibration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is the Kestrix horn located at the center(12 o’clock)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait until position test is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait until velocity test is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnosis Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Velocity Accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model Name : %1
Firmware Version : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device is not prepared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recommended voltage for this product is %1V.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Temperature : %1 [°C]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Voltage : %1 [V]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; LED is OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; LED is not OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Calibration is OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Calibration is not OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Position Accuracy is OK.(Threshold is under %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Position Accuracy is not OK.(Threshold is not under %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Velocity is OK.(Reference: %1 [rev/min])</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save DAT File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAT (*.dat)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The result file could not be saved:
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Velocity is below specification.(Reference: %1 [rev/min])</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Velocity is over specification.(Reference: %1 [rev/min])</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutOptionWidget</name>
    <message>
        <source>Shortcut List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Control Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press key sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key you entered is in use.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectrogramDialog</name>
    <message>
        <source>Spectrogram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeedEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CCW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◀</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>▶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartNews</name>
    <message>
        <source>News</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartTutorials</name>
    <message>
        <source>Tutorials</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartWidget</name>
    <message>
        <source>Velmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forum</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StateEditor</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning for other baud rates or selecting Kestrix with different baud rate will automatically update the Baud Rate (BUS) of Nivero.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After saving the channel setting, completely turn off the power of Nivero and restart to apply the change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Modbus, ID 0 is not allowed.
Please try again with another ID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experimental S.BUS is an experimental protocol and may not fully support all the features of S.BUS and also may not be fully compatible with other 3rd party devices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experimental iBUS is an experimental protocol and may not fully support all the features of iBUS and also may not be fully compatible with other 3rd party devices. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depending on Return Level, Quillon will not update normally.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When changing the baudrate, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableBackupDialog</name>
    <message>
        <source>Control Table Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Control Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select control table data file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EEPROM option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include &quot;ID&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include &quot;Baud Rate (Bus)&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include &quot;Protocol Type&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud Rate :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select control table data file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableBackupIdDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Device Not Found&lt;/p&gt;&lt;p&gt;Instead, the following devices were detected&lt;br/&gt;Select ID&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hidden items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visible items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableViewDialog</name>
    <message>
        <source>Control Table Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;INTERNAL USE ONLY&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>csv (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The CSV file could not be saved to %1.
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableWidget</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported by Firmware version %1 or higher.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TriggerOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Start trigger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equal to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greater than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Less than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Stop trigger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VantrelDialog</name>
    <message>
        <source>Vantrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VantrelOptionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>kes::BoundedInput</name>
    <message>
        <source>Not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
