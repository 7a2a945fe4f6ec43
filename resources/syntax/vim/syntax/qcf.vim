" SPDX-License-Identifier: GPL-3.0-or-later
" Vim syntax file
" Language:    Quimbelo rule documents (*.qcf)
" Maintainer:  Equipo Quimbelo
"
" A line that "Verificar" would reject is marked as an error as a whole; the parts of every
" other rule line are coloured as the window colours them: device IDs, arrows, sensors,
" actions, mapping values, comments.

if exists('b:current_syntax')
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

" The name tables, each in its order. tst_syntaxfiles compares them with the program's.
let s:sensors = ['t1', 't2', 't3', 't4', 't5', 't6', 't7', 'ax', 'ay', 'az', 'gx', 'gy', 'gz', 'rx', 'ry', 'rz']
let s:english_actions = ['Play', 'Pause', 'Stop', 'Resume', 'EQ', 'Vol', 'PlayStop', 'PlayPause', 'PlayTouch',
      \ 'PlaySweep', 'Wave1', 'Freq1', 'Gain1', 'Wave2', 'Freq2', 'Gain2', 'Wave3', 'Freq3', 'Gain3', 'GainNoise']
let s:spanish_actions = ['Reproducir', 'Pausar', 'Detener', 'Reanudar', 'EQ', 'Vol', 'ReproDetener',
      \ 'ReproReanudar', 'ReproTactil', 'ReproBarrido', 'Onda1', 'Frec1', 'Vol1', 'Delay1', 'Onda2', 'Frec2',
      \ 'Vol2', 'Onda3', 'Frec3', 'Vol3', 'VolRuido']

" Pieces of the patterns, in very magic form.
let s:sensor = '%(' . join(s:sensors, '|') . ')'
let s:action = '%(' . join(s:english_actions + s:spanish_actions, '|') . ')'
" White space as the verifier sees it (Unicode separators, tab, VT, FF, NEL).
let s:space = '[ \t\x0b\x0c\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]'
" A receiver or destination: 2 to 254, leading zeros allowed.
let s:device = '0*%(25[0-4]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[2-9])'
" A mapping value: 0 to 127, leading zeros allowed.
let s:value = '0*%(12[0-7]|1[01][0-9]|[1-9]?[0-9])'
" One destination of a send rule: an ID, or a range whose parts after the second are ignored.
let s:destination = s:device . '%(-' . s:device . '%(-[^,#:]*)?)?'

let s:send = '%(.*\<-)@!\d{1,3}-\>' . s:sensor . '%(,' . s:sensor . ')*:' . s:space . '*'
      \ . s:destination . '%(,' . s:destination . '){,2}' . s:space . '*%(#[^:]*)?$'
let s:receive = '%(\d{1,3}\<-)@=%(.*-\>)@!' . s:device . '\<-' . s:sensor . ':\d{1,3}\@'
      \ . '%(.*:\d{1,3}\@)@!' . s:action . '%(\[%(' . s:value . ',)?' . s:value . '\])?'
      \ . '%(' . s:space . '*#.*)?$'

syn case match
" Letters and numerals of any script make a word, as for the verifier; Vim knows the
" classes of characters above 255 itself.
syn iskeyword @,48-57,_,170,178,179,181,185,186,188-190,192-214,216-246,248-255

" A lone word (abc, t1, 123) is always an error.
syn match qcfError '\v^\k+$'
execute 'syn match qcfComment "\v^' . s:space . '*\zs#.*$"'
" Any other line with an arrow is a rule that does not verify, unless a valid rule below
" matches it: of two items starting at the same column, the one defined last wins.
" Rule lines of 10,000 characters or more are left uncoloured: on them the patterns below could
" need more memory than 'maxmempattern' allows.
let s:short = '%(.{10000})@!'
execute 'syn match qcfError "\%#=1\v^' . s:short . '%(' . s:space . '*#)@!.*%(-\>|\<-).*$"'
" The patterns holding the names run on the backtracking engine (\%#=1): on these long
" alternatives it is tens of times faster than the automaton.
execute 'syn match qcfSendRule "\%#=1\v^' . s:short . s:send . '" contains=qcfSendId,qcfComment'
execute 'syn match qcfReceiveRule "\%#=1\v^' . s:short . s:receive . '" contains=qcfReceiveId,qcfComment'

" The parts of a line already known to be a valid rule, one after the other.
syn match qcfComment '#.*' contained
syn match qcfSendId '\v^\d+' contained nextgroup=qcfSendArrow
syn match qcfSendArrow '->' contained nextgroup=qcfSendSensors
syn match qcfSendSensors '\v[^:]+' contained contains=qcfSensor nextgroup=qcfDestinations
execute 'syn match qcfSensor "\v<' . s:sensor . '>" contained'
syn match qcfDestinations '\v:[^#]*' contained contains=qcfDestination
syn match qcfDestination '\v\d+' contained

syn match qcfReceiveId '\v^\d+' contained nextgroup=qcfReceiveArrow
syn match qcfReceiveArrow '<-' contained nextgroup=qcfReceiveSensor
execute 'syn match qcfReceiveSensor "\v' . s:sensor . '" contained nextgroup=qcfReceiveColon'
syn match qcfReceiveColon ':' contained nextgroup=qcfSender
syn match qcfSender '\v\d+' contained nextgroup=qcfReceiveAt
syn match qcfReceiveAt '@' contained nextgroup=qcfAction
execute 'syn match qcfAction "\%#=1\v' . s:action . '" contained nextgroup=qcfMappingList'
syn match qcfMappingList '\v\[[^\]]*\]' contained contains=qcfMapping
syn match qcfMapping '\v\d+' contained

hi def link qcfId Number
hi def link qcfSendId qcfId
hi def link qcfReceiveId qcfId
hi def link qcfSender qcfId
hi def link qcfDestination qcfId
hi def link qcfArrow Operator
hi def link qcfSendArrow qcfArrow
hi def link qcfReceiveArrow qcfArrow
hi def link qcfSensor Type
hi def link qcfReceiveSensor qcfSensor
hi def link qcfAction Function
hi def link qcfMapping Special
hi def link qcfComment Comment
hi def link qcfError Error

let b:current_syntax = 'qcf'
let &cpo = s:cpo_save
unlet s:cpo_save
