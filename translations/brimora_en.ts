<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>brimora::ConsoleFace</name>
    <message numerus="yes">
        <source>Code : %n bytes without a line end dropped</source>
        <translation>
            <numerusform>Code : %n byte without a line end dropped</numerusform>
            <numerusform>Code : %n bytes without a line end dropped</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::FillsReport</name>
    <message numerus="yes">
        <source>: %n fills (%1 aborted, %2 interrupted)</source>
        <translation>
            <numerusform>: %n fill (%1 aborted, %2 interrupted)</numerusform>
            <numerusform>: %n fills (%1 aborted, %2 interrupted)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</source>
        <translation>
            <numerusform>%n fill to pull (no package more than 2 TNE short may bear the e-mark)</numerusform>
            <numerusform>%n fills to pull (no package more than 2 TNE short may bear the e-mark)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormAudit</name>
    <message numerus="yes">
        <source>Intact by its record chain (%n saves).</source>
        <translation>
            <numerusform>Intact by its record chain (%n save).</numerusform>
            <numerusform>Intact by its record chain (%n saves).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormFills</name>
    <message numerus="yes">
        <source> %n lines of the logs not used (see the tooltip).</source>
        <translation>
            <numerusform> %n line of the logs not used (see the tooltip).</numerusform>
            <numerusform> %n lines of the logs not used (see the tooltip).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormMain</name>
    <message numerus="yes">
        <source>%n log rows could not be saved to %1 (%2). Close and lose them?</source>
        <translation>
            <numerusform>%n log row could not be saved to %1 (%2). Close and lose it?</numerusform>
            <numerusform>%n log rows could not be saved to %1 (%2). Close and lose them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fills could not be saved to %1. Close and lose them?</source>
        <translation>
            <numerusform>%n fill could not be saved to %1. Close and lose it?</numerusform>
            <numerusform>%n fills could not be saved to %1. Close and lose them?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brimora::TFormPlant</name>
    <message numerus="yes">
        <source>; more than %1 machines: %n messages of the others not shown</source>
        <translation>
            <numerusform>; more than %1 machines: %n message of the others not shown</numerusform>
            <numerusform>; more than %1 machines: %n messages of the others not shown</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>History NOT SAVED (%1); %n fills wait in memory</source>
        <translation>
            <numerusform>History NOT SAVED (%1); %n fill waits in memory</numerusform>
            <numerusform>History NOT SAVED (%1); %n fills wait in memory</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n fills came again with other values than those stored (the first kept; the last: %1)</source>
        <translation>
            <numerusform>; %n fill came again with other values than those stored (the first kept; the last: %1)</numerusform>
            <numerusform>; %n fills came again with other values than those stored (the first kept; the last: %1)</numerusform>
        </translation>
    </message>
</context>
</TS>
