#pragma once
// Registers the windows of the delivery (write, receipt, transmission, the list of
// written declarations), the receipt as the print-job window's job 2 and the receipt
// reader's print-job window. Called once at start-up.
void Registra_Janelas_Entrega();
