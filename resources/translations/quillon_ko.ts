<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0 정보</translation>
    </message>
    <message>
        <source>Copyright (C) Velmora. All rights reserved.</source>
        <translation>Copyright (C) Velmora. All rights reserved.</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>릴리스 노트</translation>
    </message>
    <message>
        <source>Open Source</source>
        <translation>오픈 소스</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.5.7&lt;/b&gt;&lt;br/&gt;Control-table files are written safely and a failed save is reported.&lt;br/&gt;Update offers show the new version before installing.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.5.0&lt;/b&gt;&lt;br/&gt;Modbus RTU connections.&lt;br/&gt;Encoder battery change assistant.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.1.0.0&lt;/b&gt;&lt;br/&gt;Firmware update of all found devices at once.&lt;br/&gt;Keyboard shortcuts that write a value to the current device.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;Version 2.0.0.0&lt;/b&gt;&lt;br/&gt;First release of Kestrix Quillon 2.0.&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;
&lt;p&gt;&lt;b&gt;버전 2.1.5.7&lt;/b&gt;&lt;br/&gt;컨트롤 테이블 파일을 안전하게 저장하고, 저장에 실패하면 알려 줍니다.&lt;br/&gt;업데이트 안내가 설치 전에 새 버전을 보여 줍니다.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;버전 2.1.5.0&lt;/b&gt;&lt;br/&gt;Modbus RTU 연결.&lt;br/&gt;엔코더 배터리 교체 도우미.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;버전 2.1.0.0&lt;/b&gt;&lt;br/&gt;찾은 모든 장치의 펌웨어를 한 번에 업데이트.&lt;br/&gt;현재 장치에 값을 쓰는 단축키.&lt;/p&gt;
&lt;p&gt;&lt;b&gt;버전 2.0.0.0&lt;/b&gt;&lt;br/&gt;Kestrix Quillon 2.0 첫 출시.&lt;/p&gt;
&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>AboutFirmwareDialog</name>
    <message>
        <source>About Kestrix Firmware</source>
        <translation>Kestrix 펌웨어 정보</translation>
    </message>
    <message>
        <source>Select Kestrix</source>
        <translation>Kestrix를 선택하십시오</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;날짜&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>AgingFile</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>The sequence could not be saved to %1.
%2</source>
        <translation>시퀀스를 %1에 저장하지 못했습니다.
%2</translation>
    </message>
</context>
<context>
    <name>AgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Mode : </source>
        <translation>모드 : </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>PWM</source>
        <translation>PWM</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Interval : </source>
        <translation>주기 : </translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation>반복 : </translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation>에이징 시퀀스 설정</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>파일로 내보내기</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>파일에서 가져오기</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>미리 보기</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation>재생 시간</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>지연 시간</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation>XML (*.xml)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
</context>
<context>
    <name>AngleEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>+90°</source>
        <translation>+90°</translation>
    </message>
    <message>
        <source>0°</source>
        <translation>0°</translation>
    </message>
    <message>
        <source>-90°</source>
        <translation>-90°</translation>
    </message>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>BackupPort</name>
    <message>
        <source>Restore Start</source>
        <translation>복원 시작</translation>
    </message>
    <message>
        <source>Error : File Open Failed</source>
        <translation>오류 : 파일 열기 실패</translation>
    </message>
    <message>
        <source>Error : Not Valid File</source>
        <translation>오류 : 올바른 파일이 아닙니다</translation>
    </message>
    <message>
        <source>Error : Port Open Failed</source>
        <translation>오류 : 포트 열기 실패</translation>
    </message>
    <message>
        <source>Restore Finish</source>
        <translation>복원 완료</translation>
    </message>
    <message>
        <source>Error : Device Not Found</source>
        <translation>오류 : 장치를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Error : Model Number is not same.</source>
        <translation>오류 : 모델 번호가 같지 않습니다.</translation>
    </message>
    <message>
        <source>Error : Torque Off Failed</source>
        <translation>오류 : 토크 끄기 실패</translation>
    </message>
    <message>
        <source>Error : %1 Restore Fail</source>
        <translation>오류 : %1 복원 실패</translation>
    </message>
    <message>
        <source>Error : ID Change Failed</source>
        <translation>오류 : ID 변경 실패</translation>
    </message>
    <message>
        <source>Error : Protocol Type Change Failed</source>
        <translation>오류 : 프로토콜 타입 변경 실패</translation>
    </message>
    <message>
        <source>Error : Baud Rate Change Failed</source>
        <translation>오류 : 통신 속도 변경 실패</translation>
    </message>
</context>
<context>
    <name>CalibrationDialog</name>
    <message>
        <source>Calibration</source>
        <translation>보정</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Calibration %1</source>
        <translation>보정 %1</translation>
    </message>
    <message>
        <source>Calibration Failed.</source>
        <translation>보정에 실패했습니다.</translation>
    </message>
    <message>
        <source>Calibration is successfully completed.</source>
        <translation>보정이 완료되었습니다.</translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>진행 중인 작업을 취소하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>CalibrationFinishWidget</name>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Calibration is successfully completed.</source>
        <translation>보정이 완료되었습니다.</translation>
    </message>
</context>
<context>
    <name>CalibrationPortWidget</name>
    <message>
        <source>Select Communication Port</source>
        <translation>통신 포트 선택</translation>
    </message>
    <message>
        <source>Port :</source>
        <translation>포트 :</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;#ff0000&quot;&gt;Only ONE(1)&lt;/font&gt; Kestrix must be connected to the selected port when calibrating Kestrix.&lt;/b&gt;</source>
        <translation>&lt;b&gt;Kestrix를 보정할 때는 선택한 포트에 Kestrix를 &lt;font color=&quot;#ff0000&quot;&gt;한 대(1)만&lt;/font&gt; 연결해야 합니다.&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>CalibrationProgressWidget</name>
    <message>
        <source>Installing Calibration Firmware</source>
        <translation>보정 펌웨어 설치</translation>
    </message>
    <message>
        <source>Please turn off the power to Kestrix and wait for a few seconds, then turn on the power.</source>
        <translation>Kestrix의 전원을 끄고 몇 초 기다린 뒤 다시 켜십시오.</translation>
    </message>
    <message>
        <source>Do NOT turn off the power or unplug the cable until the process is completed.</source>
        <translation>작업이 끝날 때까지 전원을 끄거나 케이블을 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>완료</translation>
    </message>
</context>
<context>
    <name>CalibrationSelectWidget</name>
    <message>
        <source>Select Kestrix to Calibrate</source>
        <translation>보정할 Kestrix 선택</translation>
    </message>
    <message>
        <source>Selecting incorrect model may cause malfunction or hardware damage</source>
        <translation>잘못된 모델을 선택하면 오작동하거나 하드웨어가 손상될 수 있습니다</translation>
    </message>
</context>
<context>
    <name>CalibrationStartWiget</name>
    <message>
        <source>Start Kestrix Calibration</source>
        <translation>Kestrix 보정 시작</translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation>&lt;b&gt;[주의 사항]&lt;/b&gt;</translation>
    </message>
    <message>
        <source>- Do NOT unplug USB2Kestrix or Portavo from PC.</source>
        <translation>- PC에서 USB2Kestrix 또는 Portavo를 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>- Do NOT cut off the power to Kestrix unless instructed to do so.</source>
        <translation>- 안내가 있을 때까지 Kestrix의 전원을 끄지 마십시오.</translation>
    </message>
    <message>
        <source>- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so.</source>
        <translation>- 안내가 있을 때까지 Kestrix를 USB2Kestrix 또는 Portavo에서 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>- Please use proper tool for calibration to avoid malfunction.</source>
        <translation>- 오작동을 막으려면 알맞은 보정 도구를 사용하십시오.</translation>
    </message>
</context>
<context>
    <name>CalibrationStepWidget</name>
    <message>
        <source>Calibration Step 1</source>
        <translation>보정 1단계</translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 1st position(6 o’clock), then click “OK” button.</source>
        <translation>세레이션 기어의 표시를 첫 번째 위치(6시 방향)에 맞춘 뒤 “확인” 버튼을 누르십시오.</translation>
    </message>
    <message>
        <source>Calibration Step 2</source>
        <translation>보정 2단계</translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 2nd position(3 o’clock), then click “OK” button.</source>
        <translation>세레이션 기어의 표시를 두 번째 위치(3시 방향)에 맞춘 뒤 “확인” 버튼을 누르십시오.</translation>
    </message>
    <message>
        <source>Calibration Step 3</source>
        <translation>보정 3단계</translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 3rd position(12 o’clock), then click “OK” button.</source>
        <translation>세레이션 기어의 표시를 세 번째 위치(12시 방향)에 맞춘 뒤 “확인” 버튼을 누르십시오.</translation>
    </message>
    <message>
        <source>Calibration Step 4</source>
        <translation>보정 4단계</translation>
    </message>
    <message>
        <source>Locate the marking on the serration gear to the 4th position(9 o’clock), then click “OK” button.</source>
        <translation>세레이션 기어의 표시를 네 번째 위치(9시 방향)에 맞춘 뒤 “확인” 버튼을 누르십시오.</translation>
    </message>
</context>
<context>
    <name>ControlOptionWidget</name>
    <message>
        <source>Select data format to display</source>
        <translation>표시할 데이터 형식 선택</translation>
    </message>
    <message>
        <source>Select item to control</source>
        <translation>제어할 항목 선택</translation>
    </message>
    <message>
        <source>Select item to display</source>
        <translation>표시할 항목 선택</translation>
    </message>
    <message>
        <source>Easy Dial</source>
        <translation>이지 다이얼</translation>
    </message>
    <message>
        <source>CCW</source>
        <translation>CCW</translation>
    </message>
    <message>
        <source>CW</source>
        <translation>CW</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>10진수</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>16진수</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제값</translation>
    </message>
    <message>
        <source>Torque</source>
        <translation>토크</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Velocity/Speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>부하</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>전압</translation>
    </message>
</context>
<context>
    <name>ControlWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Start Page</source>
        <translation>시작 페이지</translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation>컨트롤 테이블</translation>
    </message>
    <message>
        <source>Easy Mode</source>
        <translation>간편 모드</translation>
    </message>
    <message>
        <source>[ID:%1] TIME OUT</source>
        <translation>[ID:%1] 시간 초과</translation>
    </message>
    <message>
        <source>[ID:%1] ERROR</source>
        <translation>[ID:%1] 오류</translation>
    </message>
</context>
<context>
    <name>ControllerDialog</name>
    <message>
        <source>Controller Settings</source>
        <translation>제어기 설정</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>프로파일</translation>
    </message>
    <message>
        <source>Feedforward</source>
        <translation>피드포워드</translation>
    </message>
    <message>
        <source>PI Control</source>
        <translation>PI 제어</translation>
    </message>
    <message>
        <source>Goal</source>
        <translation>목표</translation>
    </message>
    <message>
        <source>PID Control</source>
        <translation>PID 제어</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제값</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
</context>
<context>
    <name>DCSettingsDialog</name>
    <message>
        <source>DC Settings</source>
        <translation>DC 설정</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>모터</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Type :</source>
        <translation>종류 :</translation>
    </message>
    <message>
        <source>Pole Pair :</source>
        <translation>극쌍 수 :</translation>
    </message>
    <message>
        <source>Max Speed :</source>
        <translation>최대 속도 :</translation>
    </message>
    <message>
        <source>Rated Current :</source>
        <translation>정격 전류 :</translation>
    </message>
    <message>
        <source>Inductance :</source>
        <translation>인덕턴스 :</translation>
    </message>
    <message>
        <source>Resistance :</source>
        <translation>저항 :</translation>
    </message>
    <message>
        <source>Inertia :</source>
        <translation>관성 :</translation>
    </message>
    <message>
        <source>Torque Constant :</source>
        <translation>토크 상수 :</translation>
    </message>
    <message>
        <source>Position Feedback</source>
        <translation>위치 피드백</translation>
    </message>
    <message>
        <source>Encoder Type :</source>
        <translation>엔코더 종류 :</translation>
    </message>
    <message>
        <source>Direction :</source>
        <translation>방향 :</translation>
    </message>
    <message>
        <source>Power Up Time :</source>
        <translation>전원 인가 시간 :</translation>
    </message>
    <message>
        <source>Resolution :</source>
        <translation>분해능 :</translation>
    </message>
    <message>
        <source>Data Rate :</source>
        <translation>전송 속도 :</translation>
    </message>
    <message>
        <source>Special Bits :</source>
        <translation>특수 비트 :</translation>
    </message>
    <message>
        <source>S-turn Bits :</source>
        <translation>단회전 비트 :</translation>
    </message>
    <message>
        <source>M-turn Bits :</source>
        <translation>다회전 비트 :</translation>
    </message>
    <message>
        <source>Data Type :</source>
        <translation>데이터 형식 :</translation>
    </message>
    <message>
        <source>S-turn LSB Number :</source>
        <translation>단회전 LSB 번호 :</translation>
    </message>
    <message>
        <source>M-turn MSB Number :</source>
        <translation>다회전 MSB 번호 :</translation>
    </message>
    <message>
        <source>Count Mode :</source>
        <translation>카운트 방식 :</translation>
    </message>
    <message>
        <source>Commutation Mode :</source>
        <translation>정류 방식 :</translation>
    </message>
    <message>
        <source>Electrical Angle Current :</source>
        <translation>전기각 검출 전류 :</translation>
    </message>
    <message>
        <source>Electrical Angle Time :</source>
        <translation>전기각 검출 시간 :</translation>
    </message>
    <message>
        <source>Electrical Angle Offset :</source>
        <translation>전기각 오프셋 :</translation>
    </message>
    <message>
        <source>Encoder 2</source>
        <translation>엔코더 2</translation>
    </message>
    <message>
        <source>2625</source>
        <translation>2625</translation>
    </message>
    <message>
        <source>Gear</source>
        <translation>기어</translation>
    </message>
    <message>
        <source>Numerator :</source>
        <translation>분자 :</translation>
    </message>
    <message>
        <source>Denominator :</source>
        <translation>분모 :</translation>
    </message>
    <message>
        <source>Overload</source>
        <translation>과부하</translation>
    </message>
    <message>
        <source>Peak Current Rate :</source>
        <translation>최대 전류 비율 :</translation>
    </message>
    <message>
        <source>Peak Current Time :</source>
        <translation>최대 전류 시간 :</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>Digital Output 1 Mode :</source>
        <translation>디지털 출력 1 모드 :</translation>
    </message>
    <message>
        <source>Digital Output 2 Mode :</source>
        <translation>디지털 출력 2 모드 :</translation>
    </message>
    <message>
        <source>Digital Output 3 Mode :</source>
        <translation>디지털 출력 3 모드 :</translation>
    </message>
    <message>
        <source>Brake On Time :</source>
        <translation>브레이크 작동 시간 :</translation>
    </message>
    <message>
        <source>Brake Off Time :</source>
        <translation>브레이크 해제 시간 :</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>진행 중인 작업을 취소하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>DcErrorHistoryDialog</name>
    <message>
        <source>DC Error History</source>
        <translation>DC 오류 이력</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
</context>
<context>
    <name>DefaultView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>DevelopOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Read Interval :</source>
        <translation>읽기 주기 :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Write Interval :</source>
        <translation>쓰기 주기 :</translation>
    </message>
    <message>
        <source>Network Delay :</source>
        <translation>네트워크 지연 :</translation>
    </message>
    <message>
        <source>Y-Axis Marker</source>
        <translation>Y축 마커</translation>
    </message>
    <message>
        <source>Color :</source>
        <translation>색상 :</translation>
    </message>
    <message>
        <source>Width :</source>
        <translation>두께 :</translation>
    </message>
    <message>
        <source>Value :</source>
        <translation>값 :</translation>
    </message>
</context>
<context>
    <name>DeviceHeader</name>
    <message>
        <source>Speed</source>
        <translation>속력</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>공장 초기화</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>재부팅</translation>
    </message>
    <message>
        <source>Torque</source>
        <translation>토크</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Hybrid Saved</source>
        <translation>하이브리드 저장됨</translation>
    </message>
    <message>
        <source>Hybrid Changed</source>
        <translation>하이브리드 변경됨</translation>
    </message>
    <message>
        <source>Save Hybrid</source>
        <translation>하이브리드 저장</translation>
    </message>
    <message>
        <source>Error Code</source>
        <translation>에러 코드</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>부하</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>전압</translation>
    </message>
</context>
<context>
    <name>DeviceListWidget</name>
    <message>
        <source>Firmware update is available</source>
        <translation>펌웨어 업데이트가 있습니다</translation>
    </message>
</context>
<context>
    <name>DumpOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Dump item settings</source>
        <translation>덤프 항목 설정</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>상세 설정</translation>
    </message>
    <message>
        <source>Color :</source>
        <translation>색상 :</translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation>Y 축 :</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Dump Time :</source>
        <translation>덤프 시간 :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Step Time :</source>
        <translation>스텝 시간 :</translation>
    </message>
    <message>
        <source>Interval Time :</source>
        <translation>간격 시간 :</translation>
    </message>
    <message>
        <source>us</source>
        <translation>us</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation>Y축</translation>
    </message>
</context>
<context>
    <name>EasyWidget</name>
    <message>
        <source>Limit</source>
        <translation>제한</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>10진</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>16진수</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>공장 초기화</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>재부팅</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>제어기</translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation>지식 베이스</translation>
    </message>
    <message>
        <source>Torque On at Startup</source>
        <translation>시작 시 토크 켜기</translation>
    </message>
    <message>
        <source>Torque On by Goal Update</source>
        <translation>목표값 갱신 시 토크 켜기</translation>
    </message>
    <message>
        <source>Reverse Mode</source>
        <translation>역방향 모드</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제 값</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>속력</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>전압</translation>
    </message>
    <message>
        <source>Operating Mode</source>
        <translation>동작 모드</translation>
    </message>
    <message>
        <source>Torque</source>
        <translation>토크</translation>
    </message>
    <message>
        <source>Experimental S.BUS is an experimental protocol and may not fully support all the features of S.BUS and also may not be fully compatible with other 3rd party devices.</source>
        <translation>Experimental S.BUS는 실험용 프로토콜이므로 S.BUS의 모든 기능을 지원하지 않을 수 있으며 다른 제조사의 장치와 완전히 호환되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>Experimental iBUS is an experimental protocol and may not fully support all the features of iBUS and also may not be fully compatible with other 3rd party devices. </source>
        <translation>Experimental iBUS는 실험용 프로토콜이므로 iBUS의 모든 기능을 지원하지 않을 수 있으며 다른 제조사의 장치와 완전히 호환되지 않을 수 있습니다. </translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation>계속하시겠습니까?</translation>
    </message>
    <message>
        <source>The device did not confirm the new %1 in time.
The settings after it were not saved.</source>
        <translation>장치가 새 %1 값을 제때 확인하지 않았습니다.
그 뒤의 설정은 저장되지 않았습니다.</translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation>같은 ID가 발견되었습니다!!!</translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation>겹치지 않는 ID로 다시 시도해 주십시오.</translation>
    </message>
    <message>
        <source>When changing the ID, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation>ID를 바꿀 때에는 바꾸려는 통신 속도에서 연결된 Kestrix 중 같은 ID를 가진 장치가 없는지 확인하십시오.</translation>
    </message>
    <message>
        <source>When changing the baudrate, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation>통신 속도를 바꿀 때에는 바꾸려는 통신 속도에서 연결된 Kestrix 중 같은 ID를 가진 장치가 없는지 확인해 주십시오.</translation>
    </message>
    <message>
        <source>For Modbus, ID 0 is not allowed.
Please try again with another ID.</source>
        <translation>Modbus에서는 ID 0을 사용할 수 없습니다.
다른 ID로 다시 시도해 주십시오.</translation>
    </message>
</context>
<context>
    <name>ErrorButton</name>
    <message>
        <source>Function</source>
        <translation>기능</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Device Failure</source>
        <translation>장치 고장</translation>
    </message>
    <message>
        <source>ACK</source>
        <translation>ACK</translation>
    </message>
    <message>
        <source>Device Busy</source>
        <translation>장치 사용 중</translation>
    </message>
    <message>
        <source>Negative ACK</source>
        <translation>부정 응답</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>패리티</translation>
    </message>
    <message>
        <source>Input Voltage</source>
        <translation>입력 전압</translation>
    </message>
    <message>
        <source>Angle Limit</source>
        <translation>각도 제한</translation>
    </message>
    <message>
        <source>Overheating</source>
        <translation>과열</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>범위</translation>
    </message>
    <message>
        <source>Checksum</source>
        <translation>체크섬</translation>
    </message>
    <message>
        <source>Overload</source>
        <translation>과부하</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>명령</translation>
    </message>
    <message>
        <source>Result Fail</source>
        <translation>결과 실패</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>Data Range</source>
        <translation>데이터 범위</translation>
    </message>
    <message>
        <source>Data Length</source>
        <translation>데이터 길이</translation>
    </message>
    <message>
        <source>Data Limit</source>
        <translation>데이터 한계</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>접근</translation>
    </message>
</context>
<context>
    <name>FftDialog</name>
    <message>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <source>Item: </source>
        <translation>항목: </translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation>확대 초기화</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>캡처</translation>
    </message>
    <message>
        <source>Frequency [Hz]</source>
        <translation>주파수 [Hz]</translation>
    </message>
    <message>
        <source>Magnitude</source>
        <translation>크기</translation>
    </message>
    <message>
        <source>Save PNG File</source>
        <translation>PNG 파일 저장</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1.</source>
        <translation>그림을 %1에 저장할 수 없습니다.</translation>
    </message>
</context>
<context>
    <name>FirmwareDialog</name>
    <message>
        <source>Retains ALL EEPROM after update</source>
        <translation>업데이트 후 EEPROM 전체 유지</translation>
    </message>
    <message>
        <source>Good Luck!~</source>
        <translation>행운을 빕니다!~</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Firmware Management</source>
        <translation>펌웨어 관리</translation>
    </message>
    <message>
        <source>- ID, Baud Rate, Protocol Type are always retained.</source>
        <translation>- ID, 통신 속도, 프로토콜 종류는 항상 유지됩니다.</translation>
    </message>
    <message>
        <source>Please select Kestrix.</source>
        <translation>Kestrix를 선택하십시오.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>축하합니다!</translation>
    </message>
    <message>
        <source>Succeed to install Firmware!</source>
        <translation>펌웨어를 설치했습니다!</translation>
    </message>
    <message>
        <source>Oops!</source>
        <translation>이런!</translation>
    </message>
    <message>
        <source>Failed to install Firmware!</source>
        <translation>펌웨어를 설치하지 못했습니다!</translation>
    </message>
</context>
<context>
    <name>FirmwareFinishWidget</name>
    <message>
        <source>Congratulations!</source>
        <translation>축하합니다!</translation>
    </message>
    <message>
        <source>Succeed to install Firmware!</source>
        <translation>펌웨어를 설치했습니다!</translation>
    </message>
</context>
<context>
    <name>FirmwareInfoWidget</name>
    <message>
        <source>Firmware Information</source>
        <translation>펌웨어 정보</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Current Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;현재 버전&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Current Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;현재 버전&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;날짜&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;날짜&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>FirmwareListWidget</name>
    <message>
        <source>Select Firmware Version to Recover</source>
        <translation>복구할 펌웨어 버전 선택</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>모델을 선택하십시오</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;●&amp;nbsp;Version&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;Date&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</source>
        <translation>&lt;b&gt;●&amp;nbsp;버전&amp;nbsp;:&amp;nbsp;%1&amp;nbsp;&amp;nbsp;&amp;nbsp;&amp;nbsp;●&amp;nbsp;날짜&amp;nbsp;:&amp;nbsp;%2&lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>FirmwareOutcome</name>
    <message>
        <source>%1, ID %2 on %3</source>
        <translation>%3의 %1, ID %2</translation>
    </message>
    <message>
        <source>The firmware installation did not end in time and was stopped.</source>
        <translation>펌웨어 설치가 제시간에 끝나지 않아 중지되었습니다.</translation>
    </message>
    <message>
        <source>Its port stays in use until it has ended.</source>
        <translation>끝날 때까지 포트는 계속 사용 중입니다.</translation>
    </message>
</context>
<context>
    <name>FirmwarePortWidget</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;Only ONE(1)&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; Kestrix must be connected to the selected port when recoverying the firmware.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600;&apos;&gt;펌웨어를 복구할 때는 선택한 포트에 Kestrix를 &lt;/span&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;한 개(1)만&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; 연결해야 합니다.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Connecting multiple Kestrix may cause malfunction or hardware damage.</source>
        <translation>여러 Kestrix를 연결하면 오작동이나 하드웨어 손상이 생길 수 있습니다.</translation>
    </message>
    <message>
        <source>Select Communication Port</source>
        <translation>통신 포트 선택</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Port :</source>
        <translation>포트 :</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;Only ONE(1)&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; Controller must be connected to the selected port when recoverying the firmware.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&apos;font-weight:600;&apos;&gt;펌웨어를 복구할 때는 선택한 포트에 컨트롤러를 &lt;/span&gt;&lt;span style=&apos;font-weight:600; color:#ff0000;&apos;&gt;한 개(1)만&lt;/span&gt;&lt;span style=&apos;font-weight:600;&apos;&gt; 연결해야 합니다.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>If you are using the Micro-USB cable, Do not connect a Bluetooth module.
- Disconnect the controller from the PC.
- Power off the controller.
- Hold the user button and power on the controller.
- Check for the green LED ON and release the user button.
- Connect the controller to the PC.
- Click on [Next].</source>
        <translation>Micro-USB 케이블을 사용한다면 블루투스 모듈을 연결하지 마십시오.
- 컨트롤러를 PC에서 분리합니다.
- 컨트롤러의 전원을 끕니다.
- 사용자 버튼을 누른 채로 컨트롤러의 전원을 켭니다.
- 녹색 LED가 켜지면 사용자 버튼에서 손을 뗍니다.
- 컨트롤러를 PC에 연결합니다.
- [다음]을 누릅니다.</translation>
    </message>
</context>
<context>
    <name>FirmwareProgressWidget</name>
    <message>
        <source>Do NOT turn off the power or unplug the cable until the process is completed.</source>
        <translation>작업이 끝날 때까지 전원을 끄거나 케이블을 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>Installing Firmware</source>
        <translation>펌웨어 설치</translation>
    </message>
    <message>
        <source>Please turn off the power to Kestrix and wait for a few seconds, then turn on the power.</source>
        <translation>Kestrix의 전원을 끄고 몇 초 기다린 뒤 다시 켜십시오.</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>The device may now listen at %1 bps with protocol %2. Firmware Recovery can bring it back.</source>
        <translation>장치가 현재 %1 bps, 프로토콜 %2(으)로 통신하고 있을 수 있습니다. 펌웨어 복구로 되돌릴 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>FirmwareSelectWidget</name>
    <message>
        <source>Select Model to Recover</source>
        <translation>복구할 모델 선택</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot;font-weight:600; color:#ff0000;&quot;&gt;Selecting incorrect model may cause malfunction or hardware damage.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot;font-weight:600; color:#ff0000;&quot;&gt;잘못된 모델을 선택하면 오작동이나 하드웨어 손상이 생길 수 있습니다.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>FirmwareStartWidget</name>
    <message>
        <source>Start Firmware Management</source>
        <translation>펌웨어 관리 시작</translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation>&lt;b&gt;[주의 사항]&lt;/b&gt;</translation>
    </message>
    <message>
        <source>- Do NOT unplug USB2Kestrix or Portavo from PC.</source>
        <translation>- USB2Kestrix 또는 Portavo를 PC에서 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>- Do NOT cut off power to Kestrix unless instructed to do so.</source>
        <translation>- 안내가 있을 때까지 Kestrix의 전원을 끊지 마십시오.</translation>
    </message>
    <message>
        <source>- Do NOT disconnect Kestrix from USB2Kestrix or Portavo unless instructed to do so.</source>
        <translation>- 안내가 있을 때까지 Kestrix를 USB2Kestrix 또는 Portavo에서 분리하지 마십시오.</translation>
    </message>
    <message>
        <source>- At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation>- 업데이트할 때는 57600 bps와 기본 통신 속도에 같은 ID가 없어야 합니다.</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdateDialog</name>
    <message>
        <source>Firmware Update</source>
        <translation>펌웨어 업데이트</translation>
    </message>
    <message>
        <source>Retains control table values after update</source>
        <translation>업데이트 후 컨트롤 테이블 값 유지</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>전체 선택</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Firmware Management</source>
        <translation>펌웨어 관리</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>통신 속도</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>진행</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>전체 선택 해제</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>건너뜀</translation>
    </message>
    <message>
        <source>Special Firmware is installed</source>
        <translation>특수 펌웨어가 설치되어 있음</translation>
    </message>
    <message>
        <source>No update available</source>
        <translation>업데이트 없음</translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation>준비 중...</translation>
    </message>
    <message>
        <source>ERR: At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation>오류: 업데이트할 때는 57600 bps와 기본 통신 속도에 같은 ID가 없어야 합니다.</translation>
    </message>
    <message>
        <source>ERR: At update, there should be NO same ID at 57600 bps.</source>
        <translation>오류: 업데이트할 때는 57600 bps에 같은 ID가 없어야 합니다.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>완료</translation>
    </message>
</context>
<context>
    <name>FlagEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Bit %1 %2</source>
        <translation>비트 %1 %2</translation>
    </message>
</context>
<context>
    <name>GamepadOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Polling Rate :</source>
        <translation>폴링 주기 :</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
</context>
<context>
    <name>GaugeEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>최소</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>최대</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>GraphOptionWidget</name>
    <message>
        <source>Graph settings</source>
        <translation>그래프 설정</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>상세</translation>
    </message>
    <message>
        <source>Color :</source>
        <translation>색상 :</translation>
    </message>
    <message>
        <source>Item :</source>
        <translation>항목 :</translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation>Y축 :</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Communication Interval :</source>
        <translation>통신 주기 :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>(1 ~ 1000 ms)</source>
        <translation>(1 ~ 1000 ms)</translation>
    </message>
    <message>
        <source>* Maximum storage time is proportional to the interval time.</source>
        <translation>* 최대 저장 시간은 주기에 비례합니다.</translation>
    </message>
    <message>
        <source>Read selected items only</source>
        <translation>선택한 항목만 읽기</translation>
    </message>
    <message>
        <source>Start with Aging</source>
        <translation>에이징과 함께 시작</translation>
    </message>
    <message>
        <source>Capture in Print mode</source>
        <translation>인쇄 모드로 캡처</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation>Y축</translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation>그래프 읽기 항목이 가득 찼습니다!!!</translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation>그래프 읽기 항목은 최대 10개입니다.</translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation>항목을 삭제한 후 다시 시도하세요.</translation>
    </message>
    <message>
        <source>* Interval can differ by baudrate and the hardware spec of the PC.</source>
        <translation>* 주기는 통신 속도와 PC의 하드웨어 사양에 따라 달라질 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>GraphWidget</name>
    <message>
        <source>Graph</source>
        <translation>그래프</translation>
    </message>
    <message>
        <source>Y-Axis %1
</source>
        <translation>Y축 %1
</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>[ID:%1] TIME OUT</source>
        <translation>[ID:%1] 시간 초과</translation>
    </message>
    <message>
        <source>[ID:%1] ERROR</source>
        <translation>[ID:%1] 오류</translation>
    </message>
    <message>
        <source>Graph - Logging [%1]</source>
        <translation>그래프 - 로깅 [%1]</translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation>확대 초기화</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>캡처</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Save PNG File</source>
        <translation>PNG 파일 저장</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>The picture could not be saved to %1.</source>
        <translation>그림을 %1에 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>The log file %1 could not be opened.
%2</source>
        <translation>로그 파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>Save CSV File</source>
        <translation>CSV 파일 저장</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The data could not be saved to %1.
%2</source>
        <translation>데이터를 %1에 저장할 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation>파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
</context>
<context>
    <name>IdRecoveryDialog</name>
    <message>
        <source>ID Inspection</source>
        <translation>ID 검사</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>통신 속도</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>개수</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;[Precautions]&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;&lt;span style=&quot;color:#d50000;&quot;&gt;- This feature supports up to 30 Kestrix modules in the network.&lt;/span&gt;&lt;/b&gt;&lt;br/&gt;&lt;b&gt;- Please check the supported Protocol, Model and Firmware version.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;* Supported Protocols&lt;br/&gt;&amp;nbsp;&amp;nbsp;Protocol 2.0&lt;/p&gt;&lt;p&gt;* Supported Models&lt;br/&gt;&amp;nbsp;&amp;nbsp;Brisk series: firmware 41 or later&lt;br/&gt;&amp;nbsp;&amp;nbsp;Corvan series: firmware 10 or later&lt;br/&gt;&amp;nbsp;&amp;nbsp;Lumo series: firmware 3 or later&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;p&gt;&lt;b&gt;[주의 사항]&lt;/b&gt;&lt;/p&gt;&lt;p&gt;&lt;b&gt;&lt;span style=&quot;color:#d50000;&quot;&gt;- 이 기능은 네트워크에 연결된 Kestrix 모듈을 최대 30개까지 지원합니다.&lt;/span&gt;&lt;/b&gt;&lt;br/&gt;&lt;b&gt;- 지원되는 프로토콜, 모델, 펌웨어 버전을 확인하세요.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;* 지원 프로토콜&lt;br/&gt;&amp;nbsp;&amp;nbsp;Protocol 2.0&lt;/p&gt;&lt;p&gt;* 지원 모델&lt;br/&gt;&amp;nbsp;&amp;nbsp;Brisk 시리즈: 펌웨어 41 이상&lt;br/&gt;&amp;nbsp;&amp;nbsp;Corvan 시리즈: 펌웨어 10 이상&lt;br/&gt;&amp;nbsp;&amp;nbsp;Lumo 시리즈: 펌웨어 3 이상&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>State</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>If you select any item in the list, the Kestrix will blink.
Check the location of the connected Kestrix through the LED.</source>
        <translation>목록에서 항목을 선택하면 해당 Kestrix가 깜박입니다.
LED로 연결된 Kestrix의 위치를 확인하세요.</translation>
    </message>
    <message>
        <source>ID Inspection is Completed.</source>
        <translation>ID 검사가 완료되었습니다.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Step 1 - Scan Setting</source>
        <translation>1단계 - 검색 설정</translation>
    </message>
    <message>
        <source>Step 2 - Scan Kestrix</source>
        <translation>2단계 - Kestrix 검색</translation>
    </message>
    <message>
        <source>Step 3 - ID Setting</source>
        <translation>3단계 - ID 설정</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>%1 bps</source>
        <translation>%1 bps</translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation>준비...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Kestrix could not be found.
Please check the supported model and firmware version.</source>
        <translation>Kestrix를 찾을 수 없습니다.
지원되는 모델과 펌웨어 버전을 확인하세요.</translation>
    </message>
    <message>
        <source>Num</source>
        <translation>번호</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>모델</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>검색 중...</translation>
    </message>
    <message>
        <source>%1 found</source>
        <translation>%1개 발견</translation>
    </message>
    <message>
        <source>ID %1</source>
        <translation>ID %1</translation>
    </message>
    <message>
        <source>Can not open %1, %2 bps!</source>
        <translation>%1, %2 bps를 열 수 없습니다!</translation>
    </message>
</context>
<context>
    <name>IntView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>IpEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>KesFirmware</name>
    <message>
        <source>Port Open Failed</source>
        <translation>포트 열기 실패</translation>
    </message>
    <message>
        <source>Firmware Not Found</source>
        <translation>펌웨어를 찾을 수 없음</translation>
    </message>
    <message>
        <source>Device Type is Unknown</source>
        <translation>알 수 없는 장치 유형</translation>
    </message>
    <message>
        <source>Kestrix Init Failed</source>
        <translation>Kestrix 초기화 실패</translation>
    </message>
    <message>
        <source>Kestrix Reboot Failed</source>
        <translation>Kestrix 재부팅 실패</translation>
    </message>
    <message>
        <source>Bootloader Entry Failed</source>
        <translation>부트로더 진입 실패</translation>
    </message>
    <message>
        <source>Bootloader Error</source>
        <translation>부트로더 오류</translation>
    </message>
    <message>
        <source>Firmware Transfer Failed</source>
        <translation>펌웨어 전송 실패</translation>
    </message>
    <message>
        <source>Bootloader Restart Failed</source>
        <translation>부트로더 재시작 실패</translation>
    </message>
    <message>
        <source>Kestrix Restart Failed</source>
        <translation>Kestrix 재시작 실패</translation>
    </message>
    <message>
        <source>Kestrix Torque Off Failed</source>
        <translation>Kestrix 토크 해제 실패</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>Firmware Image Too Large</source>
        <translation>펌웨어 이미지가 너무 큼</translation>
    </message>
    <message>
        <source>Cancelled before it started</source>
        <translation>시작하기 전에 취소됨</translation>
    </message>
</context>
<context>
    <name>KsClearDialog</name>
    <message>
        <source>Encoder Battery Change</source>
        <translation>엔코더 배터리 교체</translation>
    </message>
    <message>
        <source>Start Encoder Battery Change</source>
        <translation>엔코더 배터리 교체 시작</translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation>&lt;b&gt;[주의 사항]&lt;/b&gt;</translation>
    </message>
    <message>
        <source>- When this operation is performed, the number of multi-turn becomes &apos;0&apos;.</source>
        <translation>- 이 작업을 하면 멀티턴 수가 &apos;0&apos;이 됩니다.</translation>
    </message>
    <message>
        <source>&lt;b&gt;- For reducer system, move to the &lt;font color=&quot;red&quot;&gt;zero position (Home Position)&lt;/font&gt; before proceeding.&lt;/b&gt;</source>
        <translation>&lt;b&gt;- 감속기 시스템은 진행하기 전에 &lt;font color=&quot;red&quot;&gt;영점 위치(홈 위치)&lt;/font&gt;로 옮기십시오.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;※ The zero position can be misaligned.&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;※ 영점 위치가 어긋날 수 있습니다.&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Ready to start Encoder Battery Change?</source>
        <translation>엔코더 배터리 교체를 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>Change Battery</source>
        <translation>배터리 교체</translation>
    </message>
    <message>
        <source>Replace the used battery with a new one and click the Next button.</source>
        <translation>다 쓴 배터리를 새 배터리로 바꾼 뒤 다음 버튼을 누르십시오.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Encoder Battery Change is successfully completed.</source>
        <translation>엔코더 배터리 교체가 완료되었습니다.</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Encoder Battery Change is failed.</source>
        <translation>엔코더 배터리 교체에 실패했습니다.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>LimitDialog</name>
    <message>
        <source>Limit Settings</source>
        <translation>제한 설정</translation>
    </message>
    <message>
        <source>Position Limit</source>
        <translation>위치 제한</translation>
    </message>
    <message>
        <source>Velocity Limit</source>
        <translation>속도 제한</translation>
    </message>
    <message>
        <source>Current Limit</source>
        <translation>전류 제한</translation>
    </message>
    <message>
        <source>PWM Limit</source>
        <translation>PWM 제한</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제값</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
</context>
<context>
    <name>LoggingOptionWidget</name>
    <message>
        <source>Logging Graph</source>
        <translation>그래프 기록</translation>
    </message>
    <message>
        <source>Interval :</source>
        <translation>주기 :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Logging Packet</source>
        <translation>패킷 기록</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>제어</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>그래프</translation>
    </message>
    <message>
        <source>Packet</source>
        <translation>패킷</translation>
    </message>
    <message>
        <source>View</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>도구</translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation>컨트롤 테이블</translation>
    </message>
    <message>
        <source>Labs</source>
        <translation>실험실</translation>
    </message>
    <message>
        <source>DC</source>
        <translation>DC</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Main Menu</source>
        <translation>메인 메뉴</translation>
    </message>
    <message>
        <source>About Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0 정보</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>옵션</translation>
    </message>
    <message>
        <source>Firmware Recovery</source>
        <translation>펌웨어 복구</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>펌웨어 업데이트</translation>
    </message>
    <message>
        <source>Self-Diagnosis</source>
        <translation>자가 진단</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>그룹 해제</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>캡처</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>프리셋</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>공장 초기화</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>재부팅</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>보정</translation>
    </message>
    <message>
        <source>Firmware Update All</source>
        <translation>전체 펌웨어 업데이트</translation>
    </message>
    <message>
        <source>Kestrix Firmware</source>
        <translation>Kestrix 펌웨어</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation>지식 베이스</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>한국어</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>DC Settings</source>
        <translation>DC 설정</translation>
    </message>
    <message>
        <source>DC Error History</source>
        <translation>DC 오류 기록</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>Load File</source>
        <translation>파일 불러오기</translation>
    </message>
    <message>
        <source>ID Inspection</source>
        <translation>ID 검사</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>백업</translation>
    </message>
    <message>
        <source>Restore EEPROM</source>
        <translation>EEPROM 복원</translation>
    </message>
    <message>
        <source>Result Viewer</source>
        <translation>결과 보기</translation>
    </message>
    <message>
        <source>Table Viewer</source>
        <translation>테이블 보기</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>10진수</translation>
    </message>
    <message>
        <source>Hexadecimal</source>
        <translation>16진수</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제값</translation>
    </message>
    <message>
        <source>Torque</source>
        <translation>토크</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Velocity/Speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>전압</translation>
    </message>
    <message>
        <source>Scan All</source>
        <translation>전체 검색</translation>
    </message>
    <message>
        <source>Clear Multiturn</source>
        <translation>멀티턴 초기화</translation>
    </message>
    <message>
        <source>Multiturn Clear</source>
        <translation>멀티턴 초기화</translation>
    </message>
    <message>
        <source>Encoder Battery Change</source>
        <translation>엔코더 배터리 교체</translation>
    </message>
    <message>
        <source>Scan Kestrix</source>
        <translation>Kestrix 검색</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>연결 해제</translation>
    </message>
    <message>
        <source>Disconnect Kestrix</source>
        <translation>Kestrix 연결 해제</translation>
    </message>
    <message>
        <source>Connect to selected Kestrix</source>
        <translation>선택한 Kestrix에 연결</translation>
    </message>
    <message>
        <source>Show Graph window</source>
        <translation>그래프 창 보기</translation>
    </message>
    <message>
        <source>Show Packet window</source>
        <translation>패킷 창 보기</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>Kestrix Firmware Recovery</source>
        <translation>Kestrix 펌웨어 복구</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>Kestrix Firmware Update</source>
        <translation>Kestrix 펌웨어 업데이트</translation>
    </message>
    <message>
        <source>Update All</source>
        <translation>전체 업데이트</translation>
    </message>
    <message>
        <source>Kestrix Firmware Update All</source>
        <translation>Kestrix 전체 펌웨어 업데이트</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>News</source>
        <translation>소식</translation>
    </message>
    <message>
        <source>Clear error count</source>
        <translation>오류 횟수 지우기</translation>
    </message>
    <message>
        <source>Protocol version is not set.</source>
        <translation>프로토콜 버전이 설정되지 않았습니다.</translation>
    </message>
    <message>
        <source>Port is not set.</source>
        <translation>포트가 설정되지 않았습니다.</translation>
    </message>
    <message>
        <source>Baudrate is not set.</source>
        <translation>통신 속도가 설정되지 않았습니다.</translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0 is up to date.</source>
        <translation>Kestrix Quillon 2.0이 최신 버전입니다.</translation>
    </message>
    <message>
        <source>Updates for Kestrax Quillon 2.0 are available!</source>
        <translation>Kestrix Quillon 2.0의 업데이트가 있습니다!</translation>
    </message>
    <message>
        <source>New Version : %1
Do you want to install now?</source>
        <translation>새 버전 : %1
지금 설치하시겠습니까?</translation>
    </message>
    <message>
        <source>Install Now</source>
        <translation>지금 설치</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>나중에</translation>
    </message>
    <message>
        <source>The maintenance tool could not be started.
%1</source>
        <translation>유지 관리 도구를 실행할 수 없습니다.
%1</translation>
    </message>
    <message>
        <source>Special Firmware is installed.
Do you want to continue?</source>
        <translation>특수 펌웨어가 설치되어 있습니다.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Firmware is up to date.</source>
        <translation>펌웨어가 최신 버전입니다.</translation>
    </message>
    <message>
        <source>Hardware Error Status is not normal.
Please try again with normal status.</source>
        <translation>하드웨어 오류 상태가 정상이 아닙니다.
정상 상태에서 다시 시도해 주십시오.</translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation>같은 ID가 발견되었습니다!!!</translation>
    </message>
    <message>
        <source>At update, there should be NO same ID at 57600 bps and default baudrate.</source>
        <translation>업데이트 시에는 57600 bps와 기본 통신 속도에 같은 ID가 없어야 합니다.</translation>
    </message>
    <message>
        <source>At update, there should be NO same ID at 57600 bps.</source>
        <translation>업데이트 시에는 57600 bps에 같은 ID가 없어야 합니다.</translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation>겹치지 않는 ID로 다시 시도해 주십시오.</translation>
    </message>
    <message>
        <source>This function works only in Torque Off state.</source>
        <translation>이 기능은 토크가 꺼진 상태에서만 동작합니다.</translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation>ctd (*.ctd)</translation>
    </message>
    <message>
        <source>The control table could not be saved to %1.
%2</source>
        <translation>컨트롤 테이블을 %1에 저장할 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>Load</source>
        <comment>graph</comment>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Load</source>
        <comment>motor</comment>
        <translation>부하</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>연결 실패</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>연결 해제됨</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>중지</translation>
    </message>
    <message>
        <source>Some of scan settings are missing. Please check scan options.</source>
        <translation>검색 설정 중 일부가 비어 있습니다. 검색 옵션을 확인해 주십시오.</translation>
    </message>
    <message>
        <source>The options file could not be read, so the options start afresh.
The unreadable file could not be kept aside and will be replaced when the options are next saved:
%1</source>
        <translation>옵션 파일을 읽을 수 없어 옵션을 처음 상태로 시작합니다.
읽을 수 없는 파일을 따로 보관하지 못했으며, 다음에 옵션을 저장할 때 덮어씁니다:
%1</translation>
    </message>
    <message>
        <source>The options file could not be read, so the options start afresh.
The unreadable file has been kept as:
%1</source>
        <translation>옵션 파일을 읽을 수 없어 옵션을 처음 상태로 시작합니다.
읽을 수 없는 파일은 다음 이름으로 보관했습니다:
%1</translation>
    </message>
    <message>
        <source>The options could not be saved to:
%1</source>
        <translation>옵션을 다음 위치에 저장하지 못했습니다:
%1</translation>
    </message>
</context>
<context>
    <name>ModelSelectDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>Select Model</source>
        <translation>모델 선택</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
</context>
<context>
    <name>MotionAgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>InPos Interval : </source>
        <translation>도달 확인 주기 : </translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation>반복 : </translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Moving Status :</source>
        <translation>이동 상태 :</translation>
    </message>
    <message>
        <source>Goal Position :</source>
        <translation>목표 위치 :</translation>
    </message>
    <message>
        <source>Profile Velocity :</source>
        <translation>프로파일 속도 :</translation>
    </message>
    <message>
        <source>Profile Acceleration :</source>
        <translation>프로파일 가속도 :</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation>에이징 시퀀스 설정</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>파일로 내보내기</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>파일에서 가져오기</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>지연</translation>
    </message>
    <message>
        <source>Pos1</source>
        <translation>위치1</translation>
    </message>
    <message>
        <source>Accel1</source>
        <translation>가속1</translation>
    </message>
    <message>
        <source>Vel1</source>
        <translation>속도1</translation>
    </message>
    <message>
        <source>Pos%1</source>
        <translation>위치%1</translation>
    </message>
    <message>
        <source>Accel%1</source>
        <translation>가속%1</translation>
    </message>
    <message>
        <source>Vel%1</source>
        <translation>속도%1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation>XML (*.xml)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
</context>
<context>
    <name>MultiAgingOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Mode : </source>
        <translation>모드 : </translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>PWM</source>
        <translation>PWM</translation>
    </message>
    <message>
        <source>Velocity</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>전류</translation>
    </message>
    <message>
        <source>Interval : </source>
        <translation>주기 : </translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Repeat : </source>
        <translation>반복 : </translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Set aging sequence</source>
        <translation>에이징 시퀀스 설정</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Export to file</source>
        <translation>파일로 내보내기</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Import from file</source>
        <translation>파일에서 가져오기</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Use Bus Watchdog</source>
        <translation>버스 와치독 사용</translation>
    </message>
    <message>
        <source>Play Time</source>
        <translation>재생 시간</translation>
    </message>
    <message>
        <source>Delay Time</source>
        <translation>지연 시간</translation>
    </message>
    <message>
        <source>Value1</source>
        <translation>값1</translation>
    </message>
    <message>
        <source>Value%1</source>
        <translation>값%1</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>XML (*.xml)</source>
        <translation>XML (*.xml)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
</context>
<context>
    <name>MultiGraphOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Graph settings</source>
        <translation>그래프 설정</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>상세 설정</translation>
    </message>
    <message>
        <source>Color :</source>
        <translation>색상 :</translation>
    </message>
    <message>
        <source>Item :</source>
        <translation>항목 :</translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation>Y 축 :</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Communication Interval :</source>
        <translation>통신 주기 :</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>(1 ~ 1000 ms)</source>
        <translation>(1 ~ 1000 ms)</translation>
    </message>
    <message>
        <source>Start with Multi-Aging</source>
        <translation>멀티 에이징과 함께 시작</translation>
    </message>
    <message>
        <source>Use Fast protocol</source>
        <translation>고속 프로토콜 사용</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation>Y축</translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation>그래프 읽기 항목이 가득 찼습니다!!!</translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation>그래프 읽기 항목은 최대 10개입니다.</translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation>항목을 삭제한 후 다시 시도하세요.</translation>
    </message>
</context>
<context>
    <name>NewsDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation>옵션</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Control</source>
        <translation>제어</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>그래프</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>단축키</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>기록</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>PacketBulkReadWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>길이</translation>
    </message>
</context>
<context>
    <name>PacketBulkWriteWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>길이</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
</context>
<context>
    <name>PacketDefaultWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>PacketFc03Widget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>주소 :</translation>
    </message>
    <message>
        <source>Length :</source>
        <translation>길이 :</translation>
    </message>
</context>
<context>
    <name>PacketFc06Widget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>주소 :</translation>
    </message>
    <message>
        <source>Value :</source>
        <translation>값 :</translation>
    </message>
</context>
<context>
    <name>PacketFc16Widget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>길이</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
</context>
<context>
    <name>PacketFilterDialog</name>
    <message>
        <source>Packet Filter Setting</source>
        <translation>패킷 필터 설정</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation>명령</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>초기화</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>전체 선택</translation>
    </message>
</context>
<context>
    <name>PacketIdWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
</context>
<context>
    <name>PacketInputDialog</name>
    <message>
        <source>Add to preset</source>
        <translation>프리셋에 추가</translation>
    </message>
    <message>
        <source>Input title of preset.</source>
        <translation>프리셋 제목을 입력하세요.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>PacketListDialog</name>
    <message>
        <source>Preset List</source>
        <translation>프리셋 목록</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>보내기</translation>
    </message>
</context>
<context>
    <name>PacketMonitorOptionWidget</name>
    <message>
        <source>Packet Monitor settings</source>
        <translation>패킷 모니터 설정</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>상세 설정</translation>
    </message>
    <message>
        <source>Color :</source>
        <translation>색상 :</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Model :</source>
        <translation>모델 :</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>Item :</source>
        <translation>항목 :</translation>
    </message>
    <message>
        <source>Y Axis :</source>
        <translation>Y 축 :</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>색상</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Model Name</source>
        <translation>모델 이름</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Y-Axis</source>
        <translation>Y축</translation>
    </message>
    <message>
        <source>Graph read item is FULL!!!</source>
        <translation>그래프 읽기 항목이 가득 찼습니다!!!</translation>
    </message>
    <message>
        <source>The maximum number of graph read items is 10.</source>
        <translation>그래프 읽기 항목은 최대 10개입니다.</translation>
    </message>
    <message>
        <source>Retry after remove items.</source>
        <translation>항목을 삭제한 후 다시 시도하세요.</translation>
    </message>
</context>
<context>
    <name>PacketPlayDialog</name>
    <message>
        <source>Packet Play</source>
        <translation>패킷 재생</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation>파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>정지</translation>
    </message>
</context>
<context>
    <name>PacketRawWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>HEX :</source>
        <translation>HEX :</translation>
    </message>
    <message>
        <source>Auto Header</source>
        <translation>헤더 자동 추가</translation>
    </message>
    <message>
        <source>Auto CRC/Checksum</source>
        <translation>CRC/체크섬 자동 추가</translation>
    </message>
</context>
<context>
    <name>PacketReadWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>주소 :</translation>
    </message>
    <message>
        <source>Length :</source>
        <translation>길이 :</translation>
    </message>
</context>
<context>
    <name>PacketSyncReadWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Address :</source>
        <translation>주소 :</translation>
    </message>
    <message>
        <source>Length :</source>
        <translation>길이 :</translation>
    </message>
</context>
<context>
    <name>PacketSyncWriteWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>길이</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
</context>
<context>
    <name>PacketWidget</name>
    <message>
        <source>Packet</source>
        <translation>패킷</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>%1, %2bps Open Succeed</source>
        <translation>%1, %2bps 열기 성공</translation>
    </message>
    <message>
        <source>%1, %2bps Open Failed</source>
        <translation>%1, %2bps 열기 실패</translation>
    </message>
    <message>
        <source>Port Closed</source>
        <translation>포트 닫힘</translation>
    </message>
    <message>
        <source>Device Not Open</source>
        <translation>장치가 열려 있지 않습니다</translation>
    </message>
    <message>
        <source>Read Holding Registers</source>
        <translation>보유 레지스터 읽기</translation>
    </message>
    <message>
        <source>Write Single Register</source>
        <translation>단일 레지스터 쓰기</translation>
    </message>
    <message>
        <source>Write Multiple Registers</source>
        <translation>다중 레지스터 쓰기</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>프리셋</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>불러오기</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>Type :</source>
        <translation>종류 :</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>제목</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>가져오기</translation>
    </message>
    <message>
        <source>Add to preset</source>
        <translation>프리셋에 추가</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>Save CSV File</source>
        <translation>CSV 파일 저장</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>The packets could not be saved to %1.
%2</source>
        <translation>패킷을 %1에 저장할 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>The file %1 could not be opened.
%2</source>
        <translation>파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
    <message>
        <source>The log file %1 could not be opened.
%2</source>
        <translation>로그 파일 %1을(를) 열 수 없습니다.
%2</translation>
    </message>
    <message>
        <source> - Logging [%1]</source>
        <translation> - 로깅 [%1]</translation>
    </message>
</context>
<context>
    <name>PacketWriteWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>길이</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>데이터</translation>
    </message>
</context>
<context>
    <name>PortOptionWidget</name>
    <message>
        <source>Data Bits :</source>
        <translation>데이터 비트 :</translation>
    </message>
    <message>
        <source>Parity :</source>
        <translation>패리티 :</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>짝수</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>홀수</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>스페이스</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>마크</translation>
    </message>
    <message>
        <source>Stop Bits :</source>
        <translation>정지 비트 :</translation>
    </message>
    <message>
        <source>Flow Control :</source>
        <translation>흐름 제어 :</translation>
    </message>
    <message>
        <source>Hardware (RTS/CTS)</source>
        <translation>하드웨어 (RTS/CTS)</translation>
    </message>
    <message>
        <source>Software (XON/XOFF)</source>
        <translation>소프트웨어 (XON/XOFF)</translation>
    </message>
</context>
<context>
    <name>ProductView</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>진행 중인 작업을 취소하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>10진수</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>16진수</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제값</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
</context>
<context>
    <name>ResultFilterDialog</name>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>전체 선택</translation>
    </message>
</context>
<context>
    <name>ResultViewDialog</name>
    <message>
        <source>Self-Diagnosis Result Viewer</source>
        <translation>자가 진단 결과 보기</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;INTERNAL USE ONLY&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;내부 전용&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Device Infomation</source>
        <translation>장치 정보</translation>
    </message>
    <message>
        <source>Model Number:</source>
        <translation>모델 번호:</translation>
    </message>
    <message>
        <source>Model Name :</source>
        <translation>모델 이름 :</translation>
    </message>
    <message>
        <source>FW Version :</source>
        <translation>펌웨어 버전 :</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>결과</translation>
    </message>
    <message>
        <source>LED :</source>
        <translation>LED :</translation>
    </message>
    <message>
        <source>Calibration :</source>
        <translation>보정 :</translation>
    </message>
    <message>
        <source>Position :</source>
        <translation>위치 :</translation>
    </message>
    <message>
        <source>Velocity :</source>
        <translation>속도 :</translation>
    </message>
    <message>
        <source>Control Table</source>
        <translation>컨트롤 테이블</translation>
    </message>
    <message>
        <source>Log Data</source>
        <translation>로그 데이터</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>필터</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>통과</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>DAT (*.dat)</source>
        <translation>DAT (*.dat)</translation>
    </message>
    <message>
        <source>File Open Failed</source>
        <translation>파일을 열지 못했습니다</translation>
    </message>
    <message>
        <source>Invalid Model Number : %1</source>
        <translation>잘못된 모델 번호 : %1</translation>
    </message>
</context>
<context>
    <name>ScanDialog</name>
    <message>
        <source>Dialog</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation>검색 중...</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>건너뛰기</translation>
    </message>
    <message>
        <source>%1, %2 bps, Protocol %3, ID: %4 Found</source>
        <translation>%1, %2 bps, 프로토콜 %3, ID: %4 발견</translation>
    </message>
    <message>
        <source>%1:%2, %3 bps, Protocol %4, ID: %5 Found</source>
        <translation>%1:%2, %3 bps, 프로토콜 %4, ID: %5 발견</translation>
    </message>
    <message>
        <source>%1, %2 bps, Modbus, ID: %3 Found</source>
        <translation>%1, %2 bps, Modbus, ID: %3 발견</translation>
    </message>
    <message>
        <source>%1 %2 bps Connection failed</source>
        <translation>%1 %2 bps 연결 실패</translation>
    </message>
    <message>
        <source>Completed(%1)</source>
        <translation>완료(%1)</translation>
    </message>
</context>
<context>
    <name>ScanOptionWidget</name>
    <message>
        <source>Select protocol to scan.</source>
        <translation>검색할 프로토콜을 선택하세요.</translation>
    </message>
    <message>
        <source>Select port to scan.</source>
        <translation>검색할 포트를 선택하세요.</translation>
    </message>
    <message>
        <source>Select baudrate to scan.</source>
        <translation>검색할 통신 속도를 선택하세요.</translation>
    </message>
    <message>
        <source>Set ID range to scan.</source>
        <translation>검색할 ID 범위를 설정하세요.</translation>
    </message>
    <message>
        <source>Start :</source>
        <translation>시작 :</translation>
    </message>
    <message>
        <source>End :</source>
        <translation>끝 :</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>전체 선택</translation>
    </message>
</context>
<context>
    <name>ScanPort</name>
    <message>
        <source>Protocol %1</source>
        <translation>프로토콜 %1</translation>
    </message>
</context>
<context>
    <name>SelfDiagnosisDialog</name>
    <message>
        <source>Self-Diagnosis</source>
        <translation>자가 진단</translation>
    </message>
    <message>
        <source>Start Self-Diagnosis</source>
        <translation>자가 진단 시작</translation>
    </message>
    <message>
        <source>&lt;b&gt;[Precautions]&lt;/b&gt;</source>
        <translation>&lt;b&gt;[주의 사항]&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- Remove all attachment from Kestrix horn.&lt;/font&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- Kestrix 혼에서 모든 부착물을 제거하십시오.&lt;/font&gt;&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- Kestrix will be factory reset after the diagnosis.&lt;/font&gt;&lt;b&gt;</source>
        <translation>&lt;b&gt;&lt;font color=&quot;red&quot;&gt;- 진단 후 Kestrix는 공장 초기화됩니다.&lt;/font&gt;&lt;b&gt;</translation>
    </message>
    <message>
        <source>- There are several questions to be answered during the test.</source>
        <translation>- 테스트 중 답해야 할 질문이 몇 가지 있습니다.</translation>
    </message>
    <message>
        <source>- Only ONE(1) Kestrix must be connected for the diagnosis.</source>
        <translation>- 진단에는 Kestrix 한(1) 대만 연결해야 합니다.</translation>
    </message>
    <message>
        <source>Ready to start Self-Diagnosis?</source>
        <translation>자가 진단을 시작할까요?</translation>
    </message>
    <message>
        <source>Device Infomation</source>
        <translation>장치 정보</translation>
    </message>
    <message>
        <source>Confirm the Model Name and Firmware Version of Kestrix</source>
        <translation>Kestrix의 모델 이름과 펌웨어 버전을 확인하십시오</translation>
    </message>
    <message>
        <source>Model Name : 
Firmware Version : </source>
        <translation>모델 이름 : 
펌웨어 버전 : </translation>
    </message>
    <message>
        <source>Check Hardware Error Status</source>
        <translation>하드웨어 오류 상태 확인</translation>
    </message>
    <message>
        <source>Hardware Error Status is loaded.
Hover over the item to display the description.
Please correct the error if there’s any before proceed.
Do you want to continue?</source>
        <translation>하드웨어 오류 상태를 불러왔습니다.
항목 위에 마우스를 올리면 설명이 표시됩니다.
오류가 있으면 진행하기 전에 해결하십시오.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Overload Error</source>
        <translation>과부하 오류</translation>
    </message>
    <message>
        <source>Detect persistent load that exceeds maximum output</source>
        <translation>최대 출력을 넘는 부하가 계속됨을 감지</translation>
    </message>
    <message>
        <source>Electrical Shock Error</source>
        <translation>전기 충격 오류</translation>
    </message>
    <message>
        <source>Detect electric shock on the circuit or insufficient power to operate the motor</source>
        <translation>회로의 전기 충격 또는 모터 구동 전력 부족을 감지</translation>
    </message>
    <message>
        <source>Motor Encoder Error</source>
        <translation>모터 엔코더 오류</translation>
    </message>
    <message>
        <source>Detect malfunction of the motor encoder</source>
        <translation>모터 엔코더의 오작동을 감지</translation>
    </message>
    <message>
        <source>OverHeating Error</source>
        <translation>과열 오류</translation>
    </message>
    <message>
        <source>Detect internal temperature exceeds the configured operating temperature</source>
        <translation>내부 온도가 설정된 동작 온도를 넘음을 감지</translation>
    </message>
    <message>
        <source>Motor Hall Sensor Error</source>
        <translation>모터 홀 센서 오류</translation>
    </message>
    <message>
        <source>Motor hall sensor value exceeds normal range</source>
        <translation>모터 홀 센서 값이 정상 범위를 벗어남</translation>
    </message>
    <message>
        <source>Input Voltage Error</source>
        <translation>입력 전압 오류</translation>
    </message>
    <message>
        <source>Detect input voltage exceeds the configured operating voltage</source>
        <translation>입력 전압이 설정된 동작 전압을 넘음을 감지</translation>
    </message>
    <message>
        <source>Check Operating Temperature</source>
        <translation>동작 온도 확인</translation>
    </message>
    <message>
        <source>Check the operating temperature.
For accurate performance test, please adjust to room temperature.
Do you want to continue?</source>
        <translation>동작 온도를 확인하십시오.
정확한 성능 테스트를 위해 상온에 맞추십시오.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Check Input Voltage</source>
        <translation>입력 전압 확인</translation>
    </message>
    <message>
        <source>The recommended voltage for this product is 12V.</source>
        <translation>이 제품의 권장 전압은 12V입니다.</translation>
    </message>
    <message>
        <source>Please set the recommended voltage for accurate performance test.
Do you want to continue?</source>
        <translation>정확한 성능 테스트를 위해 권장 전압으로 설정하십시오.
계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Check LED</source>
        <translation>LED 확인</translation>
    </message>
    <message>
        <source>Is the LED on Kestrix blinking?</source>
        <translation>Kestrix의 LED가 깜박입니까?</translation>
    </message>
    <message>
        <source>WARNING : Once you click the answer button below, Kestrix will rotate to check the calibration.</source>
        <translation>경고 : 아래 답변 버튼을 누르면 캘리브레이션 확인을 위해 Kestrix가 회전합니다.</translation>
    </message>
    <message>
        <source>Calibration Test</source>
        <translation>캘리브레이션 테스트</translation>
    </message>
    <message>
        <source>Is the Kestrix horn located at the center(12 o’clock)?</source>
        <translation>Kestrix 혼이 중앙(12시 방향)에 있습니까?</translation>
    </message>
    <message>
        <source>Position Test</source>
        <translation>위치 테스트</translation>
    </message>
    <message>
        <source>Please wait until position test is completed.</source>
        <translation>위치 테스트가 끝날 때까지 기다리십시오.</translation>
    </message>
    <message>
        <source>Velocity Test</source>
        <translation>속도 테스트</translation>
    </message>
    <message>
        <source>Please wait until velocity test is completed.</source>
        <translation>속도 테스트가 끝날 때까지 기다리십시오.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>장치 정보</translation>
    </message>
    <message>
        <source>Diagnosis Result</source>
        <translation>진단 결과</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>전압</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>캘리브레이션</translation>
    </message>
    <message>
        <source>Position Accuracy</source>
        <translation>위치 정확도</translation>
    </message>
    <message>
        <source>Velocity Accuracy</source>
        <translation>속도 정확도</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Model Name : %1
Firmware Version : %2</source>
        <translation>모델 이름 : %1
펌웨어 버전 : %2</translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>Device is not prepared.</source>
        <translation>장치가 준비되지 않았습니다.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>진행 중인 작업을 취소하시겠습니까?</translation>
    </message>
    <message>
        <source>The recommended voltage for this product is %1V.</source>
        <translation>이 제품의 권장 전압은 %1V입니다.</translation>
    </message>
    <message>
        <source>Device Temperature : %1 [°C]</source>
        <translation>장치 온도 : %1 [°C]</translation>
    </message>
    <message>
        <source>Input Voltage : %1 [V]</source>
        <translation>입력 전압 : %1 [V]</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; LED is OK.</source>
        <translation>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; LED가 정상입니다.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; LED is not OK.</source>
        <translation>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; LED가 비정상입니다.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Calibration is OK.</source>
        <translation>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; 캘리브레이션이 정상입니다.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Calibration is not OK.</source>
        <translation>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; 캘리브레이션이 비정상입니다.</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Position Accuracy is OK.(Threshold is under %1)</source>
        <translation>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; 위치 정확도가 정상입니다.(임계값 %1 이내)</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Position Accuracy is not OK.(Threshold is not under %1)</source>
        <translation>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; 위치 정확도가 비정상입니다.(임계값 %1 초과)</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; Velocity is OK.(Reference: %1 [rev/min])</source>
        <translation>&lt;img src=&quot;:/image/image/test_pass.png&quot; style=&quot;float:left&quot;/&gt; 속도가 정상입니다.(기준: %1 [rev/min])</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Save DAT File</source>
        <translation>DAT 파일 저장</translation>
    </message>
    <message>
        <source>DAT (*.dat)</source>
        <translation>DAT (*.dat)</translation>
    </message>
    <message>
        <source>The result file could not be saved:
%1
%2</source>
        <translation>결과 파일을 저장하지 못했습니다:
%1
%2</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Velocity is below specification.(Reference: %1 [rev/min])</source>
        <translation>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; 속도가 사양보다 낮습니다.(기준: %1 [rev/min])</translation>
    </message>
    <message>
        <source>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; Velocity is over specification.(Reference: %1 [rev/min])</source>
        <translation>&lt;img src=&quot;:/image/image/test_fail.png&quot; style=&quot;float:left&quot;/&gt; 속도가 사양보다 높습니다.(기준: %1 [rev/min])</translation>
    </message>
</context>
<context>
    <name>ShortcutOptionWidget</name>
    <message>
        <source>Shortcut List</source>
        <translation>단축키 목록</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Shortcut Setting</source>
        <translation>단축키 설정</translation>
    </message>
    <message>
        <source>Command :</source>
        <translation>명령 :</translation>
    </message>
    <message>
        <source>Key :</source>
        <translation>키 :</translation>
    </message>
    <message>
        <source>Value :</source>
        <translation>값 :</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>명령</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>키</translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation>지식 베이스</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>연결</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>옵션</translation>
    </message>
    <message>
        <source>Graph</source>
        <translation>그래프</translation>
    </message>
    <message>
        <source>Packet</source>
        <translation>패킷</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Load Control Table</source>
        <translation>컨트롤 테이블 불러오기</translation>
    </message>
    <message>
        <source>Press key sequence</source>
        <translation>키를 누르세요</translation>
    </message>
    <message>
        <source>Key you entered is in use.</source>
        <translation>입력한 키는 이미 사용 중입니다.</translation>
    </message>
</context>
<context>
    <name>SpectrogramDialog</name>
    <message>
        <source>Spectrogram</source>
        <translation>스펙트로그램</translation>
    </message>
    <message>
        <source>Item: </source>
        <translation>항목: </translation>
    </message>
    <message>
        <source>Reset Zoom</source>
        <translation>확대 초기화</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>캡처</translation>
    </message>
</context>
<context>
    <name>SpeedEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>CW</source>
        <translation>CW</translation>
    </message>
    <message>
        <source>CCW</source>
        <translation>CCW</translation>
    </message>
    <message>
        <source>◀</source>
        <translation>◀</translation>
    </message>
    <message>
        <source>▶</source>
        <translation>▶</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
</context>
<context>
    <name>StartNews</name>
    <message>
        <source>News</source>
        <translation>뉴스</translation>
    </message>
</context>
<context>
    <name>StartTutorials</name>
    <message>
        <source>Tutorials</source>
        <translation>튜토리얼</translation>
    </message>
</context>
<context>
    <name>StartWidget</name>
    <message>
        <source>Velmora</source>
        <translation>Velmora</translation>
    </message>
    <message>
        <source>Kestrix</source>
        <translation>Kestrix</translation>
    </message>
    <message>
        <source>Knowbase</source>
        <translation>Knowbase</translation>
    </message>
    <message>
        <source>Forum</source>
        <translation>포럼</translation>
    </message>
</context>
<context>
    <name>StateEditor</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Do you want to continue?</source>
        <translation>계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Scanning for other baud rates or selecting Kestrix with different baud rate will automatically update the Baud Rate (BUS) of Nivero.</source>
        <translation>다른 통신 속도를 검색하거나 통신 속도가 다른 Kestrix를 선택하면 Nivero의 Baud Rate (BUS)가 자동으로 바뀝니다.</translation>
    </message>
    <message>
        <source>After saving the channel setting, completely turn off the power of Nivero and restart to apply the change.</source>
        <translation>채널 설정을 저장한 뒤 Nivero의 전원을 완전히 껐다가 다시 켜야 변경 내용이 적용됩니다.</translation>
    </message>
    <message>
        <source>For Modbus, ID 0 is not allowed.
Please try again with another ID.</source>
        <translation>Modbus에서는 ID 0을 사용할 수 없습니다.
다른 ID로 다시 시도해 주십시오.</translation>
    </message>
    <message>
        <source>Experimental S.BUS is an experimental protocol and may not fully support all the features of S.BUS and also may not be fully compatible with other 3rd party devices.</source>
        <translation>Experimental S.BUS는 실험용 프로토콜이므로 S.BUS의 모든 기능을 지원하지 않을 수 있으며 다른 제조사의 장치와 완전히 호환되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>Experimental iBUS is an experimental protocol and may not fully support all the features of iBUS and also may not be fully compatible with other 3rd party devices. </source>
        <translation>Experimental iBUS는 실험용 프로토콜이므로 iBUS의 모든 기능을 지원하지 않을 수 있으며 다른 제조사의 장치와 완전히 호환되지 않을 수 있습니다. </translation>
    </message>
    <message>
        <source>Depending on Return Level, Quillon will not update normally.</source>
        <translation>응답 레벨에 따라 Quillon이 정상적으로 갱신되지 않을 수 있습니다.</translation>
    </message>
    <message>
        <source>Same ID founded!!!</source>
        <translation>같은 ID가 발견되었습니다!!!</translation>
    </message>
    <message>
        <source>When changing the baudrate, please make sure that none of connected Kestrixs has an identical ID in the desired baudrate to change.</source>
        <translation>통신 속도를 바꿀 때에는 바꾸려는 통신 속도에서 연결된 Kestrix 중 같은 ID를 가진 장치가 없는지 확인해 주십시오.</translation>
    </message>
    <message>
        <source>Please try again with non conflicting ID.</source>
        <translation>겹치지 않는 ID로 다시 시도해 주십시오.</translation>
    </message>
</context>
<context>
    <name>TableBackupDialog</name>
    <message>
        <source>Control Table Management</source>
        <translation>컨트롤 테이블 관리</translation>
    </message>
    <message>
        <source>Restore Control Table</source>
        <translation>컨트롤 테이블 복원</translation>
    </message>
    <message>
        <source>Select control table data file</source>
        <translation>컨트롤 테이블 데이터 파일 선택</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>EEPROM option</source>
        <translation>EEPROM 옵션</translation>
    </message>
    <message>
        <source>Include &quot;ID&quot;</source>
        <translation>&quot;ID&quot; 포함</translation>
    </message>
    <message>
        <source>Include &quot;Baud Rate (Bus)&quot;</source>
        <translation>&quot;Baud Rate (Bus)&quot; 포함</translation>
    </message>
    <message>
        <source>Include &quot;Protocol Type&quot;</source>
        <translation>&quot;Protocol Type&quot; 포함</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>옵션</translation>
    </message>
    <message>
        <source>Port :</source>
        <translation>포트 :</translation>
    </message>
    <message>
        <source>Baud Rate :</source>
        <translation>통신 속도 :</translation>
    </message>
    <message>
        <source>Type :</source>
        <translation>프로토콜 :</translation>
    </message>
    <message>
        <source>ID :</source>
        <translation>ID :</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>출력</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation>ctd (*.ctd)</translation>
    </message>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>Please select control table data file.</source>
        <translation>컨트롤 테이블 데이터 파일을 선택해 주세요.</translation>
    </message>
    <message>
        <source>Do you want to cancel the process?</source>
        <translation>작업을 취소하시겠습니까?</translation>
    </message>
</context>
<context>
    <name>TableBackupIdDialog</name>
    <message>
        <source>Kestrix Quillon 2.0</source>
        <translation>Kestrix Quillon 2.0</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Device Not Found&lt;/p&gt;&lt;p&gt;Instead, the following devices were detected&lt;br/&gt;Select ID&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;장치를 찾을 수 없습니다&lt;/p&gt;&lt;p&gt;대신 다음 장치가 검색되었습니다&lt;br/&gt;ID를 선택하세요&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>TableOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Table Setting</source>
        <translation>테이블 설정</translation>
    </message>
    <message>
        <source>Hidden items</source>
        <translation>숨긴 항목</translation>
    </message>
    <message>
        <source>Visible items</source>
        <translation>보이는 항목</translation>
    </message>
</context>
<context>
    <name>TableViewDialog</name>
    <message>
        <source>Control Table Viewer</source>
        <translation>컨트롤 테이블 보기</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;INTERNAL USE ONLY&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;내부 전용&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>OPEN</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Save to CSV</source>
        <translation>CSV로 저장</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>ctd (*.ctd)</source>
        <translation>ctd (*.ctd)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>csv (*.csv)</source>
        <translation>csv (*.csv)</translation>
    </message>
    <message>
        <source>The CSV file could not be saved to %1.
%2</source>
        <translation>CSV 파일을 %1에 저장하지 못했습니다.
%2</translation>
    </message>
</context>
<context>
    <name>TableWidget</name>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>10진수</translation>
    </message>
    <message>
        <source>Hex</source>
        <translation>16진수</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>실제 값</translation>
    </message>
    <message>
        <source>Unit Scale</source>
        <translation>단위 배율</translation>
    </message>
    <message>
        <source>Supported by Firmware version %1 or higher.</source>
        <translation>펌웨어 버전 %1 이상에서 지원됩니다.</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>그룹 해제</translation>
    </message>
</context>
<context>
    <name>TriggerOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Use Start trigger</source>
        <translation>시작 트리거 사용</translation>
    </message>
    <message>
        <source>Item :</source>
        <translation>항목 :</translation>
    </message>
    <message>
        <source>Value :</source>
        <translation>값 :</translation>
    </message>
    <message>
        <source>Condition :</source>
        <translation>조건 :</translation>
    </message>
    <message>
        <source>Equal to</source>
        <translation>같음</translation>
    </message>
    <message>
        <source>Greater than</source>
        <translation>보다 큼</translation>
    </message>
    <message>
        <source>Less than</source>
        <translation>보다 작음</translation>
    </message>
    <message>
        <source>Use Stop trigger</source>
        <translation>정지 트리거 사용</translation>
    </message>
</context>
<context>
    <name>VantrelDialog</name>
    <message>
        <source>Vantrel</source>
        <translation>Vantrel</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP 주소</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>VantrelOptionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>삭제</translation>
    </message>
</context>
<context>
    <name>kes::BoundedInput</name>
    <message>
        <source>Not a regular file.</source>
        <translation>일반 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>The file is too large.</source>
        <translation>파일이 너무 큽니다.</translation>
    </message>
</context>
</TS>
