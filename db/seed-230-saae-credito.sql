/* The water and sewage service (entity 4) changes its budget for the first time: in April a
   decree under the council's law 612/2013 opens a special credit, from the excess of the water
   tariffs, for the treatment plant's chemicals. The credit goes to a new allocation under the
   resource link the SAAE created for its tariffs, whose court code was left blank. A run for the
   SAAE thus reports the impeditive problem of the budget change file, and its second bimester
   and year-end remittances carry the change, its law and the allocation's balance. Nothing is
   committed on the new allocation, and the SAAE keeps no court-chart journal yet. */

INSERT INTO VINCODIGO VALUES ('008', '001', 'TARIFAS DE ÁGUA E ESGOTO - SAAE', 'V', '');

/* FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA,
   GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, DOTAC, CREDITO, BALCO, FICHA_EXTRA */
INSERT INTO DESDIS VALUES (302, 4, 'N', '02', '10', '01', '17', '512', '0070', '2014', '3', '3', '90', '30', '00', '008', '001', 0.00, NULL, '331101', NULL);

INSERT INTO CADDECRETO (DECRETO, LEI, DTLEI, DATAPUB, DTLAN) VALUES ('0052', '612/2013', '2013-04-08', '2013-04-10', '2013-04-12');

/* IE 2: excess revenue. */
INSERT INTO DESALD (FICHA, DECRETO, DTLAN, NLANC, IE, VALOR) VALUES (302, '0052', '2013-04-12', 15, 2, 18000.00);

COMMIT;
