/* The water and sewage service (entity 4) begins to execute its budget: two units of its asset
   register, typed in without all their codes, receive the pumps and the counter the state
   sanitation company donated in April; and its first commitment, a sewer clean-up, is liquidated
   on an invoice whose authorisation and series were left blank. A run for the SAAE thus reports
   the problems of the fixed asset and supporting document files. Its court-chart journal is not
   kept yet, so none of this reaches the journal. */

/* Units holding sectors: CODIGO_DES, EMPRESA_DES, PODER_DES, ORGAO_DES, UNIDADE_DES. The first
   lacks its power, the second its organ. */
INSERT INTO PT_CADPATD VALUES (5, 4, NULL, '10', '01');
INSERT INTO PT_CADPATD VALUES (6, 4, '02', NULL, '01');

INSERT INTO PT_CADPATS VALUES (7, 5, 'ESTAÇÃO DE TRATAMENTO DE ÁGUA - CAPTAÇÃO DO RIBEIRÃO');
INSERT INTO PT_CADPATS VALUES (8, 6, 'ESCRITÓRIO DE ATENDIMENTO AO PÚBLICO');

INSERT INTO PT_CADPAT VALUES (9, '104', '000501', 'CONJUNTO MOTOBOMBA CENTRÍFUGA DE 25 CV PARA CAPTAÇÃO DE ÁGUA BRUTA');
INSERT INTO PT_CADPAT VALUES (10, '104', '000502', 'CONJUNTO MOTOBOMBA CENTRÍFUGA DE 25 CV PARA CAPTAÇÃO DE ÁGUA BRUTA');
INSERT INTO PT_CADPAT VALUES (11, '101', '000503', 'BALCÃO DE ATENDIMENTO EM MDF COM DUAS ESTAÇÕES');

/* CODIGO_PAT_MOV, CODIGO_SET_MOV, TIPO_MOV, DEPRECIACAO_MOV, DATA_MOV, VALOR_MOV, PERCENTUAL_MOV,
   CODIGO_CPL_MOV */
INSERT INTO PT_MOVBEM VALUES (9, 7, 'A', NULL, '2013-04-16', 21350.00, NULL, '12311040000000000');
INSERT INTO PT_MOVBEM VALUES (10, 7, 'A', NULL, '2013-04-16', 21350.00, NULL, '12311040000000000');
INSERT INTO PT_MOVBEM VALUES (11, 8, 'A', NULL, '2013-04-16', 2480.00, NULL, '12311030000000000');

/* PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, TPEM_RESTO, FICHA, CODLO_ANT, CFPRO_ANT,
   CATEC, VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO, CONVENIO, CODOBRA */
INSERT INTO DESPES VALUES (401, NULL, 1, '2013-04-09', 6300.00, 'N', 'OR', NULL, 301, NULL, NULL, '3.3.90.39.78', '001', '001', 17,
  'Desobstrução e limpeza da rede coletora de esgoto do Setor Buritis', 'DISPENSA DE LICITAÇÃO', NULL, NULL, NULL, NULL);

INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC)
VALUES (401, 1, '2013-04-30', 6300.00, 'Desobstrução e limpeza da rede coletora de esgoto do Setor Buritis', 'NOTA FISCAL DE SERVIÇO');
INSERT INTO NOTA (PKEMP, NUMSUB, NOTA, AUTORIZANF, SERIE, VALOR) VALUES (401, 1, '0233', NULL, '', 6300.00);

COMMIT;
