/* The water and sewage service (entity 4) opens a bank account and begins to withhold the INSS
   of its staff: the May withholding reaches the account as an extra-budgetary receipt, on an
   extra register nobody has given its court classification yet. And its sewer extension entered
   the multi-year plan with money for 2011 but no physical goal for that year. A run for the SAAE
   thus reports the impeditive problems of the extra-budgetary file (third bimester) and of the
   plan file (initial budget). Its court-chart journal is not kept yet, so none of this reaches
   the journal. */

/* CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, VINCODIGO, TIPO_AL,
   CLASS_AL */
INSERT INTO DESCON VALUES ('40250-1', 4, '001', '0591-2', '311201', '11111020100000000', NULL, '001', '001', '2', '1');

/* EMPRESA, EXTRA, CODIF, BALCO, BALCO_TCE, DESCRICAO, SALDO_INICIAL, CREDIT, DEBIT, SALDO, SEQ_TCE,
   VINGRUPO, VINCODIGO, FUNDO, EXTRA_ANT, RPROC, TIPO_TCE, SUBTIPO_TCE, CREDI_INDEPEND,
   DEBIT_INDEPEND, LICITA; the movement columns hold the receipt below. */
INSERT INTO EXTRA VALUES (4, 40, 9, '512101', '21881010100000000', 'INSS RETIDO DE SERVIDORES - SAAE', 0, 380.00, 0, 380.00, NULL, '001', '001', NULL, NULL, 'N', NULL, NULL, 0, 0, 'N');

/* FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA */
INSERT INTO RECDIS VALUES (890, '9999.01.00.00.00.00.00.00', 4, '001', '001', 'S', 40);

/* NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN */
INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN)
VALUES (4001, 890, 380.00, '2013-05-31', NULL, '40250-1', NULL, '2');

/* The plan law's own action (NV) of the SAAE's programme 0070: no physical goal for 2011.
   CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROJATIV,
   TIPO_LANC, META1-META4, ANO1-ANO4 */
INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA) VALUES (250, '0070');
INSERT INTO PPA_ACOES VALUES (250, 250, 1, 4, '02', '10', '01', '17', '512', '2014', 'NV',
  2, 0, 3, 4, 150000.00, 180000.00, 210000.00, 240000.00);

COMMIT;
