/* The water and sewage service (entity 4) collects its sewer fee from May, under the court's code
   for other service fees, on a revenue item of its own with an estimate for the year. In June it
   refunds a fee paid twice by booking it on a deduction item without naming the item deducted, so
   its monthly revenue file reports that receipt as an impeditive problem from the third bimester
   on. Its court-chart journal only begins with the May receipt (seed-260-saae-diario.sql). */

/* FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA */
INSERT INTO RECDIS VALUES (2401, '1122.90.00.00.00.00.00.00', 4, '001', '001', 'N', NULL);
INSERT INTO RECDIS VALUES (2402, '9510.01.00.00.00.00.00.00', 4, '001', '001', 'N', NULL);

INSERT INTO RECORC (CODRE, EMPRESA, TOTOR) VALUES ('1122.90.00.00.00.00.00.00', 4, 36000.00);

/* NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN */
INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN)
VALUES (2401, 2401, 2950.00, '2013-05-10', NULL, '40250-1', NULL, '2');
INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN)
VALUES (2402, 2401, 3120.00, '2013-06-10', NULL, '40250-1', NULL, '2');
INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN)
VALUES (2403, 2402, -85.00, '2013-06-18', NULL, '40250-1', NULL, '2');

COMMIT;
