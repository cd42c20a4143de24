#pragma once
// Workshop settings: File.INI beside the host program, section "生产车间配置".
#include <QString>

extern QString BarcodeMachineFlag;  // "卷条码机台标志"
extern QString MachineCount;        // "机台个数"
extern QString PortName;            // "端口号"
extern QString PortDll;             // "端口Dll文件"
extern QString MeterPresent;        // "码表是否存在"
extern QString MeterDll;            // "码表Dll文件"

QString WorkshopIniPath();
bool WorkshopIniExists();
// Each key with its default when missing; a key present with an empty value reads empty.
void ReadWorkshopIni();
// Creates the file with the six keys, each holding its default.
bool WriteWorkshopIni();
