/* Creditors and bank accounts that are not ready for the court.

   The water and sewage service (entity 4) reserved credit in May, on its allocation 301, for three
   suppliers it registered in a hurry: a meter supplier whose CNPJ was never typed in, a chemicals
   supplier whose CNPJ has a wrong check digit and a plumber whose CPF has one. Reservations reach
   no execution file, but their suppliers are creditors of the period, so a run for the SAAE reports
   the three problems of the creditor file. Later in May it reserved credit for three more: a
   pipe supplier and an electrician whose valid CNPJ and CPF were typed without their leading
   zero, and a meter reader whose CPF was never typed in.

   The urban development company (entity 5), founded at the end of 2012, has no budget of its own
   yet: its books open the year with the cash and the bank balance of its founding contribution.
   Its account at the Banco do Brasil has not been classified for the court, so a run for the
   company reports both problems of the bank account file from the first bimester on. Its opening
   rows share the key of every entity's opening entry, so the journal's entry numbers stay as they
   were. Its name sorts after the other entities, so their positions in the generator's entity
   list stay as they were. */

/* ---------------------------------------------------------------- SAAE creditors */

INSERT INTO DESFOR VALUES (2101, '01', NULL, 'HIDRÔMETROS DO NORTE LTDA', '2013-05-02', 'AV. CASTELO BRANCO, 800', 'IMPERATRIZ', 'MA', '65903-000', '(99) 3524-1100', NULL);
INSERT INTO DESFOR VALUES (2102, '01', '32.165.498/0001-00', 'QUÍMICA ARAGUAIA PRODUTOS PARA SANEAMENTO LTDA', '2013-05-06', 'RUA 15, 220, SETOR INDUSTRIAL', 'ARAGUAÍNA', 'TO', '77813-450', '(63) 3421-9090', NULL);
INSERT INTO DESFOR VALUES (2103, '02', '321.654.987-00', 'FRANCISCO DAS CHAGAS LIMA', '2013-05-06', 'RUA DO CRUZEIRO, 14', 'CAPIM DOURADO', 'TO', '77690-000', NULL, NULL);
INSERT INTO DESFOR VALUES (2104, '01', '7654321000159', 'TUBOS E CONEXÕES DO TOCANTINS LTDA', '2013-05-21', 'AV. BERNARDO SAYÃO, 1310', 'ARAGUAÍNA', 'TO', '77818-000', '(63) 3414-2200', NULL);
INSERT INTO DESFOR VALUES (2105, '02', '1234567890', 'JOSÉ RIBAMAR DOS SANTOS', '2013-05-21', 'RUA 7, 45, SETOR NOVA CAPIM', 'CAPIM DOURADO', 'TO', '77690-000', NULL, NULL);
INSERT INTO DESFOR VALUES (2106, '02', NULL, 'ANTÔNIA PEREIRA DA SILVA', '2013-05-22', 'RUA DAS PALMEIRAS, 102', 'CAPIM DOURADO', 'TO', '77690-000', NULL, NULL);

/* PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, TPEM_RESTO, FICHA, CODLO_ANT, CFPRO_ANT,
   CATEC, VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT, NUMLIC, CONTRATO, CONVENIO, CODOBRA */
INSERT INTO DESPES VALUES (2101, NULL, 2, '2013-05-08', 3200.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.30.99', '001', '001', 2101,
  'Reserva de dotação para a compra de hidrômetros', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2102, NULL, 3, '2013-05-08', 4800.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.30.99', '001', '001', 2102,
  'Reserva de dotação para a compra de sulfato de alumínio e cloro', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2103, NULL, 4, '2013-05-20', 900.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.36.00', '001', '001', 2103,
  'Reserva de dotação para o conserto de ramais de água', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2104, NULL, 5, '2013-05-23', 1450.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.30.99', '001', '001', 2104,
  'Reserva de dotação para a compra de tubos de PVC e conexões', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2105, NULL, 6, '2013-05-23', 600.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.36.00', '001', '001', 2105,
  'Reserva de dotação para a manutenção elétrica da estação elevatória', NULL, NULL, NULL, NULL, NULL);
INSERT INTO DESPES VALUES (2106, NULL, 7, '2013-05-24', 450.00, 'N', 'RD', NULL, 301, NULL, NULL, '3.3.90.36.00', '001', '001', 2106,
  'Reserva de dotação para a leitura de hidrômetros do mês de junho', NULL, NULL, NULL, NULL, NULL);

/* ---------------------------------------------------------------- urban development company */

INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE)
VALUES (5, 'URBANIZADORA MUNICIPAL DE CAPIM DOURADO', '24.680.135/0001-03', NULL, '021101');

INSERT INTO TABUNIDADE (CODLO, NOME, CODAUDESP, PODER, ORGAO, UNIDADE)
VALUES ('021101', 'URBANIZADORA MUNICIPAL', 12, '02', '11', '01');

/* CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, VINCODIGO, TIPO_AL,
   CLASS_AL */
INSERT INTO DESCON VALUES ('00005', 5, '000', '00000', '3111', '11111010000000000', NULL, '001', '001', '1', '1');
INSERT INTO DESCON VALUES ('33105-7', 5, '001', '0591-2', '311201', '11111020100000000', NULL, '001', '001', NULL, NULL);

/* SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, DISCRI, SEQ_SAGRES, CONTA */
INSERT INTO CONDIA_TCE VALUES (210001, 5, '2013-01-01', 1, 'ABERTURA', 'SALDO 2012', '11111010000000000', 500.00, 0, 'Saldo transferido do exercício de 2012', NULL, '00005');
INSERT INTO CONDIA_TCE VALUES (210002, 5, '2013-01-01', 1, 'ABERTURA', 'SALDO 2012', '23711020000000000', 0, 500.00, 'Saldo transferido do exercício de 2012', NULL, NULL);
INSERT INTO CONDIA_TCE VALUES (210003, 5, '2013-01-01', 1, 'ABERTURA', 'SALDO 2012', '11111020100000000', 12000.00, 0, 'Saldo transferido do exercício de 2012', NULL, '33105-7');
INSERT INTO CONDIA_TCE VALUES (210004, 5, '2013-01-01', 1, 'ABERTURA', 'SALDO 2012', '23711020000000000', 0, 12000.00, 'Saldo transferido do exercício de 2012', NULL, NULL);

COMMIT;
