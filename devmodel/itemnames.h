/*
 * Holds, one shared object each, the exact text of every control-table item name and mode name the
 * program looks up, plus itemNames, which holds them all in declaration order. Lookups compare
 * whole strings, so each name must match the description text character for character, including
 * case, spacing and punctuation. As inline variables in a header, each constant is one object
 * across all translation units, not a copy per file. Each is built at dynamic initialization, so
 * code running in another file's static initializer must not read them, since the order across
 * files is unspecified.
 */
#pragma once

#include <QString>
#include <QStringList>

// Names of the control-table items that code looks up by name (kes::itemModelNumber is
// "Model Number"), then the names of the operating modes of the descriptions' Mode elements.
namespace kes {

// Within this header the strings come before itemNames in every file that includes it, so
// itemNames is initialized after the strings it copies; moving the list above them would break
// that order.
inline const QString itemModelNumber = QStringLiteral("Model Number");
inline const QString itemId = QStringLiteral("ID");
// The parentheses and the space before them are part of the key; a lookup with "Baud Rate" alone
// or "Baud Rate(Bus)" misses.
inline const QString itemBaudRateBus = QStringLiteral("Baud Rate (Bus)");
inline const QString itemReturnDelayTime = QStringLiteral("Return Delay Time");
inline const QString itemDriveMode = QStringLiteral("Drive Mode");
// Unlike the baud rate name, there is no space before the parenthesis here; a lookup must keep it
// that way.
inline const QString itemSecondaryShadowId = QStringLiteral("Secondary(Shadow) ID");
inline const QString itemProtocolType = QStringLiteral("Protocol Type");
// The Min/Max Position Limit pair and the CCW/CW Angle Limit pair are separate keys; a lookup for
// one pair never finds an item stored under the other.
inline const QString itemMinPositionLimit = QStringLiteral("Min Position Limit");
inline const QString itemMaxPositionLimit = QStringLiteral("Max Position Limit");
inline const QString itemCcwAngleLimit = QStringLiteral("CCW Angle Limit");
inline const QString itemCwAngleLimit = QStringLiteral("CW Angle Limit");
inline const QString itemStartupConfiguration = QStringLiteral("Startup Configuration");
inline const QString itemShutdown = QStringLiteral("Shutdown");
inline const QString itemTorqueEnable = QStringLiteral("Torque Enable");
// The single LED name and the three colour names are separate keys, so code that sets a colour
// does not reach an item named only LED.
inline const QString itemLed = QStringLiteral("LED");
inline const QString itemLedRed = QStringLiteral("LED Red");
inline const QString itemLedGreen = QStringLiteral("LED Green");
inline const QString itemLedBlue = QStringLiteral("LED Blue");
inline const QString itemStatusReturnLevel = QStringLiteral("Status Return Level");
inline const QString itemKestrixChannel = QStringLiteral("Kestrix Channel");
inline const QString itemRegisteredInstruction = QStringLiteral("Registered Instruction");
// Moving Speed, Goal Velocity, Present Speed and Present Velocity are all distinct keys; none is
// an alias of another in a lookup.
inline const QString itemMovingSpeed = QStringLiteral("Moving Speed");
inline const QString itemGoalPwm = QStringLiteral("Goal PWM");
inline const QString itemGoalCurrent = QStringLiteral("Goal Current");
inline const QString itemGoalVelocity = QStringLiteral("Goal Velocity");
inline const QString itemGoalPosition = QStringLiteral("Goal Position");
inline const QString itemGoalTorque = QStringLiteral("Goal Torque");
inline const QString itemGoalAcceleration = QStringLiteral("Goal Acceleration");
inline const QString itemRealtimeTick = QStringLiteral("Realtime Tick");
inline const QString itemPresentPwm = QStringLiteral("Present PWM");
inline const QString itemPresentCurrent = QStringLiteral("Present Current");
inline const QString itemPresentVelocity = QStringLiteral("Present Velocity");
inline const QString itemPresentPosition = QStringLiteral("Present Position");
inline const QString itemPresentSpeed = QStringLiteral("Present Speed");
inline const QString itemPresentLoad = QStringLiteral("Present Load");
inline const QString itemVelocityTrajectory = QStringLiteral("Velocity Trajectory");
inline const QString itemPositionTrajectory = QStringLiteral("Position Trajectory");
inline const QString itemPresentInputVoltage = QStringLiteral("Present Input Voltage");
inline const QString itemPresentTemperature = QStringLiteral("Present Temperature");
inline const QString itemHardwareErrorStatus = QStringLiteral("Hardware Error Status");
inline const QString itemBusWatchdog = QStringLiteral("Bus Watchdog");
// Operating Mode and Control Mode are separate keys, as are Max Torque and Torque Limit below.
inline const QString itemOperatingMode = QStringLiteral("Operating Mode");
inline const QString itemControlMode = QStringLiteral("Control Mode");
inline const QString itemMaxTorque = QStringLiteral("Max Torque");
inline const QString itemTorqueLimit = QStringLiteral("Torque Limit");
inline const QString itemCurrentLimit = QStringLiteral("Current Limit");
inline const QString itemPwmLimit = QStringLiteral("PWM Limit");
inline const QString itemVelocityLimit = QStringLiteral("Velocity Limit");
inline const QString itemProfileVelocity = QStringLiteral("Profile Velocity");
inline const QString itemMovingThreshold = QStringLiteral("Moving Threshold");
inline const QString itemLocalIp = QStringLiteral("Local IP");
inline const QString itemLocalPort = QStringLiteral("Local Port");
inline const QString itemMateId = QStringLiteral("Mate ID");
inline const QString itemMateTorqueEnable = QStringLiteral("Mate Torque Enable");
// indirectTarget builds address item names as this text, one space and a number ("Indirect Address
// 3"), so items of this kind must carry names of exactly that form to be found.
inline const QString itemIndirectAddress = QStringLiteral("Indirect Address");
// indirectTarget removes every occurrence of this text from a data item's name and reads the
// trimmed rest as the number N of the first Indirect Address item it checks.
inline const QString itemIndirectData = QStringLiteral("Indirect Data");
inline const QString itemProfileAcceleration = QStringLiteral("Profile Acceleration");
inline const QString itemFeedforward1stGain = QStringLiteral("Feedforward 1st Gain");
inline const QString itemFeedforward2ndGain = QStringLiteral("Feedforward 2nd Gain");
inline const QString itemPositionPGain = QStringLiteral("Position P Gain");
inline const QString itemPositionIGain = QStringLiteral("Position I Gain");
inline const QString itemPositionDGain = QStringLiteral("Position D Gain");
inline const QString itemVelocityPGain = QStringLiteral("Velocity P Gain");
inline const QString itemVelocityIGain = QStringLiteral("Velocity I Gain");
inline const QString itemMotorType = QStringLiteral("Motor Type");
inline const QString itemMotorPolePair = QStringLiteral("Motor Pole Pair");
inline const QString itemMotorMaxSpeed = QStringLiteral("Motor Max Speed");
inline const QString itemMotorRatedCurrent = QStringLiteral("Motor Rated Current");
inline const QString itemMotorInductance = QStringLiteral("Motor Inductance");
inline const QString itemMotorResistance = QStringLiteral("Motor Resistance");
inline const QString itemMotorInertia = QStringLiteral("Motor Inertia");
inline const QString itemMotorTorqueConstant = QStringLiteral("Motor Torque Constant");
// Twelve names for encoder 1, from type to count mode; the encoder 2 block below has the same
// twelve in the same order with 2 in place of 1.
inline const QString itemEncoder1Type = QStringLiteral("Encoder 1 Type");
inline const QString itemEncoder1Direction = QStringLiteral("Encoder 1 Direction");
inline const QString itemEncoder1PowerUpTime = QStringLiteral("Encoder 1 Power Up Time");
inline const QString itemIncEncoder1Resolution = QStringLiteral("INC Encoder 1 Resolution");
inline const QString itemAbsEncoder1DataRate = QStringLiteral("ABS Encoder 1 Data Rate");
inline const QString itemAbsEncoder1SpecialBits = QStringLiteral("ABS Encoder 1 Special Bits");
inline const QString itemAbsEncoder1STurnBits = QStringLiteral("ABS Encoder 1 S-turn Bits");
inline const QString itemAbsEncoder1MTurnBits = QStringLiteral("ABS Encoder 1 M-turn Bits");
inline const QString itemAbsEncoder1DataType = QStringLiteral("ABS Encoder 1 Data Type");
// The line break is for width only; the key is the whole literal, with "S-turn" and "LSB" spelled
// as shown.
inline const QString itemAbsEncoder1STurnLsbNumber =
    QStringLiteral("ABS Encoder 1 S-turn LSB Number");
inline const QString itemAbsEncoder1MTurnMsbNumber =
    QStringLiteral("ABS Encoder 1 M-turn MSB Number");
inline const QString itemAbsEncoder1CountMode = QStringLiteral("ABS Encoder 1 Count Mode");
// Encoder 2 block, matching the encoder 1 names entry for entry.
inline const QString itemEncoder2Type = QStringLiteral("Encoder 2 Type");
inline const QString itemEncoder2Direction = QStringLiteral("Encoder 2 Direction");
inline const QString itemEncoder2PowerUpTime = QStringLiteral("Encoder 2 Power Up Time");
inline const QString itemIncEncoder2Resolution = QStringLiteral("INC Encoder 2 Resolution");
inline const QString itemAbsEncoder2DataRate = QStringLiteral("ABS Encoder 2 Data Rate");
inline const QString itemAbsEncoder2SpecialBits = QStringLiteral("ABS Encoder 2 Special Bits");
inline const QString itemAbsEncoder2STurnBits = QStringLiteral("ABS Encoder 2 S-turn Bits");
inline const QString itemAbsEncoder2MTurnBits = QStringLiteral("ABS Encoder 2 M-turn Bits");
inline const QString itemAbsEncoder2DataType = QStringLiteral("ABS Encoder 2 Data Type");
inline const QString itemAbsEncoder2STurnLsbNumber =
    QStringLiteral("ABS Encoder 2 S-turn LSB Number");
inline const QString itemAbsEncoder2MTurnMsbNumber =
    QStringLiteral("ABS Encoder 2 M-turn MSB Number");
inline const QString itemAbsEncoder2CountMode = QStringLiteral("ABS Encoder 2 Count Mode");
inline const QString itemCommutationMode = QStringLiteral("Commutation Mode");
inline const QString itemCommutationDirection = QStringLiteral("Commutation Direction");
inline const QString itemElectricalAngleCurrent = QStringLiteral("Electrical Angle Current");
inline const QString itemElectricalAngleTime = QStringLiteral("Electrical Angle Time");
inline const QString itemElectricalAngleOffset = QStringLiteral("Electrical Angle Offset");
// Gear Reduction Numerator/Denominator and the Gear Ratio pair further down are four distinct
// keys.
inline const QString itemGearReductionNumerator = QStringLiteral("Gear Reduction Numerator");
inline const QString itemGearReductionDenominator = QStringLiteral("Gear Reduction Denominator");
inline const QString itemPeakCurrentRate = QStringLiteral("Peak Current Rate");
inline const QString itemPeakCurrentTime = QStringLiteral("Peak Current Time");
inline const QString itemDigitalOutput1Mode = QStringLiteral("Digital Output 1 Mode");
inline const QString itemDigitalOutput2Mode = QStringLiteral("Digital Output 2 Mode");
inline const QString itemDigitalOutput3Mode = QStringLiteral("Digital Output 3 Mode");
inline const QString itemApplyParameters = QStringLiteral("Apply Parameters");
inline const QString itemPositionRaw = QStringLiteral("Position Raw");
// The four QC names share the "QC" prefix in capitals; a lookup with other casing misses.
inline const QString itemQcCommand = QStringLiteral("QC Command");
inline const QString itemQcResponse = QStringLiteral("QC Response");
inline const QString itemQcAddress = QStringLiteral("QC Address");
inline const QString itemQcData = QStringLiteral("QC Data");
inline const QString itemErrorCode = QStringLiteral("Error Code");
inline const QString itemErrorHistoryCount = QStringLiteral("Error History Count");
inline const QString itemErrorHistoryIndex = QStringLiteral("Error History Index");
// The error history data names are numbered 1 to 4 with a space before the digit.
inline const QString itemErrorHistoryData1 = QStringLiteral("Error History Data 1");
inline const QString itemErrorHistoryData2 = QStringLiteral("Error History Data 2");
inline const QString itemErrorHistoryData3 = QStringLiteral("Error History Data 3");
inline const QString itemErrorHistoryData4 = QStringLiteral("Error History Data 4");
inline const QString itemBrakeOnTime = QStringLiteral("Brake On Time");
inline const QString itemBrakeOffTime = QStringLiteral("Brake Off Time");
inline const QString itemLock = QStringLiteral("Lock");
inline const QString itemHybridSave = QStringLiteral("Hybrid Save");
inline const QString itemGearRatioNumerator = QStringLiteral("Gear Ratio Numerator");
inline const QString itemGearRatioDenominator = QStringLiteral("Gear Ratio Denominator");
// From here on come mode names, yet they are still in itemNames, so code walking that list meets
// them as well. Current, Velocity, PWM and Position also occur inside item names such as Goal
// Current, so they must be compared as whole strings, not substrings.
inline const QString itemJoint = QStringLiteral("Joint");
inline const QString itemWheel = QStringLiteral("Wheel");
inline const QString itemMultiturn = QStringLiteral("Multiturn");
inline const QString itemCurrent = QStringLiteral("Current");
inline const QString itemVelocity = QStringLiteral("Velocity");
inline const QString itemPwm = QStringLiteral("PWM");
inline const QString itemPosition = QStringLiteral("Position");
inline const QString itemExtendedPosition = QStringLiteral("Extended Position");
// The hyphen and lower-case "based" are part of the key.
inline const QString itemCurrentBasedPosition = QStringLiteral("Current-based Position");

// every name above, in the same order
inline const QStringList itemNames = {itemModelNumber,
                                      itemId,
                                      itemBaudRateBus,
                                      itemReturnDelayTime,
                                      itemDriveMode,
                                      itemSecondaryShadowId,
                                      itemProtocolType,
                                      itemMinPositionLimit,
                                      itemMaxPositionLimit,
                                      itemCcwAngleLimit,
                                      itemCwAngleLimit,
                                      itemStartupConfiguration,
                                      itemShutdown,
                                      itemTorqueEnable,
                                      itemLed,
                                      itemLedRed,
                                      itemLedGreen,
                                      itemLedBlue,
                                      itemStatusReturnLevel,
                                      itemKestrixChannel,
                                      itemRegisteredInstruction,
                                      itemMovingSpeed,
                                      itemGoalPwm,
                                      itemGoalCurrent,
                                      itemGoalVelocity,
                                      itemGoalPosition,
                                      itemGoalTorque,
                                      itemGoalAcceleration,
                                      itemRealtimeTick,
                                      itemPresentPwm,
                                      itemPresentCurrent,
                                      itemPresentVelocity,
                                      itemPresentPosition,
                                      itemPresentSpeed,
                                      itemPresentLoad,
                                      itemVelocityTrajectory,
                                      itemPositionTrajectory,
                                      itemPresentInputVoltage,
                                      itemPresentTemperature,
                                      itemHardwareErrorStatus,
                                      itemBusWatchdog,
                                      itemOperatingMode,
                                      itemControlMode,
                                      itemMaxTorque,
                                      itemTorqueLimit,
                                      itemCurrentLimit,
                                      itemPwmLimit,
                                      itemVelocityLimit,
                                      itemProfileVelocity,
                                      itemMovingThreshold,
                                      itemLocalIp,
                                      itemLocalPort,
                                      itemMateId,
                                      itemMateTorqueEnable,
                                      itemIndirectAddress,
                                      itemIndirectData,
                                      itemProfileAcceleration,
                                      itemFeedforward1stGain,
                                      itemFeedforward2ndGain,
                                      itemPositionPGain,
                                      itemPositionIGain,
                                      itemPositionDGain,
                                      itemVelocityPGain,
                                      itemVelocityIGain,
                                      itemMotorType,
                                      itemMotorPolePair,
                                      itemMotorMaxSpeed,
                                      itemMotorRatedCurrent,
                                      itemMotorInductance,
                                      itemMotorResistance,
                                      itemMotorInertia,
                                      itemMotorTorqueConstant,
                                      itemEncoder1Type,
                                      itemEncoder1Direction,
                                      itemEncoder1PowerUpTime,
                                      itemIncEncoder1Resolution,
                                      itemAbsEncoder1DataRate,
                                      itemAbsEncoder1SpecialBits,
                                      itemAbsEncoder1STurnBits,
                                      itemAbsEncoder1MTurnBits,
                                      itemAbsEncoder1DataType,
                                      itemAbsEncoder1STurnLsbNumber,
                                      itemAbsEncoder1MTurnMsbNumber,
                                      itemAbsEncoder1CountMode,
                                      itemEncoder2Type,
                                      itemEncoder2Direction,
                                      itemEncoder2PowerUpTime,
                                      itemIncEncoder2Resolution,
                                      itemAbsEncoder2DataRate,
                                      itemAbsEncoder2SpecialBits,
                                      itemAbsEncoder2STurnBits,
                                      itemAbsEncoder2MTurnBits,
                                      itemAbsEncoder2DataType,
                                      itemAbsEncoder2STurnLsbNumber,
                                      itemAbsEncoder2MTurnMsbNumber,
                                      itemAbsEncoder2CountMode,
                                      itemCommutationMode,
                                      itemCommutationDirection,
                                      itemElectricalAngleCurrent,
                                      itemElectricalAngleTime,
                                      itemElectricalAngleOffset,
                                      itemGearReductionNumerator,
                                      itemGearReductionDenominator,
                                      itemPeakCurrentRate,
                                      itemPeakCurrentTime,
                                      itemDigitalOutput1Mode,
                                      itemDigitalOutput2Mode,
                                      itemDigitalOutput3Mode,
                                      itemApplyParameters,
                                      itemPositionRaw,
                                      itemQcCommand,
                                      itemQcResponse,
                                      itemQcAddress,
                                      itemQcData,
                                      itemErrorCode,
                                      itemErrorHistoryCount,
                                      itemErrorHistoryIndex,
                                      itemErrorHistoryData1,
                                      itemErrorHistoryData2,
                                      itemErrorHistoryData3,
                                      itemErrorHistoryData4,
                                      itemBrakeOnTime,
                                      itemBrakeOffTime,
                                      itemLock,
                                      itemHybridSave,
                                      itemGearRatioNumerator,
                                      itemGearRatioDenominator,
                                      itemJoint,
                                      itemWheel,
                                      itemMultiturn,
                                      itemCurrent,
                                      itemVelocity,
                                      itemPwm,
                                      itemPosition,
                                      itemExtendedPosition,
                                      itemCurrentBasedPosition};

} // namespace kes
